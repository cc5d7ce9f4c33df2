#pragma once
// The records of the cross-promotion client: a recommended game as the server lists it and a reward
// the server owes for a recommended game that was installed.

#include <cstdint>
#include <string>

// One recommended game; keyed by appId in the client's game map.
struct tagMOREGAMEINFO {
    int index = 0;  // position in the answer (or cache) it came from
    int gameInfoId = 0;
    std::string operatingSystem;
    std::string language;
    std::string appId;
    std::string packageName;
    std::string schemes;
    std::string downloadUrl;  // opened when the player accepts
    std::string name;
    std::string fullIcon;        // kept, never shown
    std::string fullIconButton;  // the pulsing icon
    std::string fullImagePath;   // the popup's picture
    bool isExsited = false;      // carried through the cache only

    bool operator==(const tagMOREGAMEINFO&) const = default;
};

// One reward still to confirm to the server.
struct tagACTIVATEINFO {
    int index = 0;
    std::string udid;
    std::string appid;
    std::string recommendedAppid;
    int64_t createTime = 0;
    int reward = 0;
    std::string name;

    bool operator==(const tagACTIVATEINFO&) const = default;
};
