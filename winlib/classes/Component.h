#pragma once

#include "winlib/sysutils/Exceptions.h"
#include "winlib/sysutils/Object.h"

#include <vector>

namespace winlib {
class TReader;
struct TPropertyNode;
} // namespace winlib

// A named object that belongs to an owner, which frees it; a component frees what it owns.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent* Owner);
    ~TComponent() override;

    TComponent* Owner() const { return m_owner; }
    const String& Name() const { return m_name; }
    void SetName(const String& name) { m_name = name; }
    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    TComponent* Components(int index) const { return m_components.at(index); }

    TComponent* FindComponent(const String& name) const;
    void DestroyComponents();

    // Takes one property from a stored description; false when the class has no such property.
    virtual bool ReadProperty(winlib::TReader& reader, const winlib::TPropertyNode& property);
    // Where a stored description places the component: inside the one that lists it.
    virtual void SetParentComponent(TComponent*) {}
    // Called once all properties have been read.
    virtual void Loaded() {}

private:
    TComponent* m_owner = nullptr;
    String m_name;
    std::vector<TComponent*> m_components;
};
