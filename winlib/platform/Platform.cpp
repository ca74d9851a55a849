#include "winlib/platform/Platform.h"

#include <algorithm>

namespace winlib {

namespace {

std::vector<TIdleWatch*> s_idleWatches;

} // namespace

TIdleWatch::TIdleWatch(std::function<void()> handler) : m_handler(std::move(handler))
{
    s_idleWatches.push_back(this);
}

TIdleWatch::~TIdleWatch()
{
    std::erase(s_idleWatches, this);
}

void TIdleWatch::RunAll()
{
    // A handler may end its own watch, or another: each runs from a copy, and only while its
    // watch is still there.
    const std::vector<TIdleWatch*> watches = s_idleWatches;
    for (TIdleWatch* watch : watches)
        if (std::find(s_idleWatches.begin(), s_idleWatches.end(), watch) != s_idleWatches.end()) {
            const std::function<void()> handler = watch->m_handler;
            handler();
        }
}

} // namespace winlib
