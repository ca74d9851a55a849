#pragma once

#include "winlib/classes/Object.h"
#include "winlib/sysutils/Exceptions.h"

#include <vector>

class TReader;
struct TPropertyNode;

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
    virtual bool ReadProperty(TReader& reader, const TPropertyNode& property);
    // Called once all properties have been read.
    virtual void Loaded() {}

private:
    TComponent* m_owner = nullptr;
    String m_name;
    std::vector<TComponent*> m_components;
};
