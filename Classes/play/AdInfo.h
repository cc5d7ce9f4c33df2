#pragma once
// One ad received by the ad feed, as the play scene keeps it for its banner and interstitial panels.

#include <string>
#include <vector>

struct tAdInfo {
    int at = -1;  // ad type; -1 marks an empty entry
    int act = 0;
    std::vector<std::string> api;  // picture addresses
    std::string al;                // click-through link
    std::vector<int> reportDelays;
    std::vector<std::string> ec;  // click-report addresses
    std::vector<std::vector<std::string>> reportGroups;
    std::string ati;
    std::string ast;
    std::string ate;
    std::string xs;  // HTML of an HTML ad
    std::string as;  // "WxH" of an HTML ad
};
