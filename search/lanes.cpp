/*
 * Gives each lane type's width in bits and bytes; Auto counts as I32, and U17's 17th bit is left
 * out of its bytes.
 */
#include "search/lanes.h"

namespace velorn {

int laneBits(Lanes lanes)
{
    switch (lanes) {
    case Lanes::U8: return 8;
    case Lanes::U16: return 16;
    case Lanes::U17: return 17;
    case Lanes::I32:
    case Lanes::Auto: break;
    }
    return 32;
}

size_t laneBytes(Lanes lanes)
{
    switch (lanes) {
    case Lanes::U8: return 1;
    case Lanes::U16:
    case Lanes::U17: return 2;
    case Lanes::I32:
    case Lanes::Auto: break;
    }
    return 4;
}

}  // namespace velorn
