/*
 * Lets an item's kind decide which of its fields count, both for being set and for matching.
 */
#include "common/ZRCmdLineArg.h"

namespace zrcommon {

bool ZRCmdLineArg::isSet() const
{
    switch (kind) {
    case KIND_VALUE: return !value.empty();
    case KIND_PARAM: return !name.empty() && !value.empty();
    case KIND_SWITCH:
    case KIND_PROGRAM: return !name.empty();
    default: return false;
    }
}

bool ZRCmdLineArg::matches(const ZRCmdLineArg& other) const
{
    switch (kind) {
    case KIND_PARAM:
    // The kind must agree too, so a param and a switch of the same name stay distinct.
    case KIND_SWITCH: return other.kind == kind && other.name == name;
    case KIND_VALUE:
    case KIND_PROGRAM: return other.kind == kind;
    default: return false;
    }
}

} // namespace zrcommon
