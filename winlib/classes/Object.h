#pragma once

#include <functional>

class TObject
{
public:
    virtual ~TObject() = default;
};

// An event: a handler bound to its object, called with the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;
