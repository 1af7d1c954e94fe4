#include "replay/ReplayHooks.h"

engine::Event<int, int>             ReplayHooks::SectorEntered;
std::function<bool(int& x, int& y)> ReplayHooks::ReplayedSector;
std::function<void()>               ReplayHooks::PlayDaily;
