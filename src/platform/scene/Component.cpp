/*
 * Passes a component's requests on to its object and that object's engine, which deliver the
 * callbacks and run the sequences. Calls that go through object_ work only after Object::Attach
 * has set it, so a component's constructor must not use them.
 */
#include "platform/scene/Component.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/loop/Engine.h"

namespace rollover {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}
const std::string& Component::name() const {
    return object_->name();
}

std::string Component::TypeName() const {
    return UnqualifiedTypeName(typeid(*this));
}

std::string UnqualifiedTypeName(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string full = status == 0 && demangled ? demangled.get() : mangled;
    // Drop template arguments, then namespaces: "rollover::Foo<int>" -> "Foo".
    if (const size_t lt = full.find('<'); lt != std::string::npos) full.erase(lt);
    // Safe to search from the end only because the arguments are gone: "a::Foo<b::Bar>" would
    // otherwise give "Bar>".
    if (const size_t colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
    return full;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the refresh, which reads it to choose between OnEnable and OnDisable.
    enabled_ = value;
    object_->engine().RefreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::StartSequence(Sequence sequence) {
    object_->engine().StartSequence(*this, std::move(sequence));
}

void Component::StopAllSequences() {
    object_->engine().EndSequences(*this);
}

size_t Component::runningSequenceCount() const {
    size_t n = 0;
    // Sequences asked to cancel may still be in the list, so they are not counted.
    for (const auto& f : sequences_) n += f->cancelRequested ? 0 : 1;
    return n;
}

}  // namespace rollover
