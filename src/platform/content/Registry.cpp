/*
 * Keeps one description per registered component type and finds it by name, by C++ type or from a
 * live component. Insert creates or resets an entry and links it to its base; the field and
 * operation searches then climb that base chain. Both maps point at objects owned by types_, so a
 * description keeps its address while more types are added.
 */
#include "platform/content/Registry.h"

#include <algorithm>

namespace rollover {

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out = base ? base->AllFields() : std::vector<const FieldInfo*>{};
    // These pointers aim into the types' own fields vectors, so adding a field or registering the
    // type again invalidates them.
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

// The type's own fields are tried before the base's, so a field of the same name in a derived type
// hides the inherited one.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields) {
        if (f.name == field) return &f;
    }
    return base ? base->FindField(field) : nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
    for (const OperationInfo& op : operations) {
        if (op.name == operation) return &op;
    }
    return base ? base->FindOperation(operation) : nullptr;
}

TypeInfo& ComponentRegistry::Insert(const std::string& name, std::type_index type, std::type_index base) {
    auto it = byType_.find(type);
    TypeInfo* info;
    if (it != byType_.end()) {
        info = it->second;  // registering again replaces the description
        info->fields.clear();
        info->operations.clear();
    } else {
        types_.push_back(std::make_unique<TypeInfo>(TypeInfo{name, type, nullptr, {}, {}, {}, {}}));
        info = types_.back().get();
        byType_[type] = info;
    }
    info->name = name;
    byName_[name] = info;
    auto b = byType_.find(base);
    // The base is looked up only here, so a base inserted later stays unlinked and its fields are
    // not inherited.
    info->base = b == byType_.end() ? nullptr : b->second;
    return *info;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::TypeOf(const Component& c) const {
    if (const TypeInfo* exact = Find(typeid(c))) return exact;
    // Fall back to the most derived registered type the component is an instance of.
    const TypeInfo* best = nullptr;
    for (const auto& t : types_) {
        if (!t->isInstance || !t->isInstance(c)) continue;
        int depth = 0, bestDepth = -1;
        for (const TypeInfo* b = t.get(); b; b = b->base) ++depth;
        if (best) {
            for (const TypeInfo* b = best; b; b = b->base) ++bestDepth;
        }
        // bestDepth starts one below depth, so a tie goes to the later registration: two chains of
        // two types compare as 2 > 1.
        if (!best || depth > bestDepth) best = t.get();
    }
    return best;
}

ComponentRegistry& Registry() {
    static ComponentRegistry registry;
    return registry;
}

}  // namespace rollover
