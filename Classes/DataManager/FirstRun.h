#pragma once
// The first-run initialisation of the store and the conversions of older stored data. Runs once per
// start, from the loading screen, before anything reads the record.

namespace firstrun {

void initData();

}  // namespace firstrun
