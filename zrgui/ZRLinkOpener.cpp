/*
 * Keeps one process-wide handler in a function-local static, built on first use, and hands each
 * link to it.
 */
#include "zrgui/ZRLinkOpener.h"

#include <utility>

namespace zrgui {

namespace {

ZRLinkOpener::Handler& handler()
{
    static ZRLinkOpener::Handler theHandler;
    return theHandler;
}

} // namespace

void ZRLinkOpener::setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

bool ZRLinkOpener::open(const QString& link)
{
    return handler() && handler()(link);
}

} // namespace zrgui
