#pragma once

#include <functional>

// Objects are referred to, never copied: each is the one owner of what it holds.
class TObject
{
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

// An event: a handler bound to its object, called with the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;
