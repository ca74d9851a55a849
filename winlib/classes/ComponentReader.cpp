/*
 * Turns a parsed description into live components under a given root. The text becomes a tree
 * first, then the root takes its name and properties, then each child is created and filled in the
 * order listed. Loaded calls come last, so they find the whole form in place.
 */
#include "winlib/classes/ComponentReader.h"
#include "winlib/classes/ClassRegistry.h"
#include "winlib/classes/Component.h"
#include "winlib/streaming/Parser.h"
#include "winlib/streaming/Reader.h"

namespace winlib {

namespace {

void ReadProperties(TComponent& component, const TObjectNode& node, TReader& reader)
{
    for (const TPropertyNode& property : node.Properties)
        if (!component.ReadProperty(reader, property))
            DescriptionError(property.Line, "expected a property of " + node.ClassName +
                                                ", found " + property.Name);
}

void ReadChild(TComponent& root, const TObjectNode& node, TReader& reader)
{
    const TComponentClass* componentClass = GetClass(node.ClassName);
    if (!componentClass)
        DescriptionError(node.Line, "expected a class " + Alternatives(RegisteredClassNames()) +
                                        ", found " + node.ClassName);
    // Checked before the new component exists, so it cannot clash with itself.
    if (node.Name == root.Name() || root.FindComponent(node.Name))
        DescriptionError(node.Line, "expected a name not used before, found " + node.Name);
    // Only the root may hold objects; the error points at the first nested one.
    if (!node.Children.empty())
        DescriptionError(node.Children.front().Line, "expected 'end' of " + node.Name +
                                                         ", found an object inside a " +
                                                         node.ClassName);
    // Owned by the root from here on, so if a property below is refused, the root still frees it.
    TComponent* component = componentClass->Create(&root);
    component->SetName(node.Name);
    // Set before the properties, so ReadProperty runs on a component already placed.
    component->SetParentComponent(&root);
    ReadProperties(*component, node, reader);
}

} // namespace

void ReadRootComponent(TComponent& root, std::string_view text, TReader& reader)
{
    const TObjectNode tree = ParseFormDescription(text);
    if (tree.ClassName != reader.RootClassName())
        DescriptionError(tree.Line, "expected an object of class " + reader.RootClassName() +
                                        ", found " + tree.ClassName);
    root.SetName(tree.Name);
    ReadProperties(root, tree, reader);
    for (const TObjectNode& child : tree.Children)
        ReadChild(root, child, reader);
    // Children in order of creation, the root last. The count is read anew each pass, so a
    // component added to the root by a Loaded call gets its turn too.
    for (int i = 0; i < root.ComponentCount(); ++i)
        root.Components(i)->Loaded();
    root.Loaded();
}

} // namespace winlib
