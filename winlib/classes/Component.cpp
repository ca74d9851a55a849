/*
 * Keeps ownership in step from both ends: a component enters its owner's list when constructed and
 * leaves it when destroyed.
 */
#include "winlib/classes/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* Owner) : m_owner(Owner)
{
    if (m_owner)
        m_owner->m_components.push_back(this);
}

TComponent::~TComponent()
{
    // Must run while the list still exists, since each owned component erases itself from it.
    DestroyComponents();
    if (m_owner)
        std::erase(m_owner->m_components, this);
}

TComponent* TComponent::FindComponent(const String& name) const
{
    // Searches direct components only; of equal names, the first created wins.
    const auto found = std::find_if(m_components.begin(), m_components.end(),
                                    [&](const TComponent* c) { return c->Name() == name; });
    return found == m_components.end() ? nullptr : *found;
}

void TComponent::DestroyComponents()
{
    // Last created first; each removes itself from the list.
    while (!m_components.empty())
        delete m_components.back();
}

bool TComponent::ReadProperty(winlib::TReader&, const winlib::TPropertyNode&)
{
    return false;
}
