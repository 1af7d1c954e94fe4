#pragma once

#include "engine/log/Log.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// One run's mutable state: the engine's and every layer's, each in a slot of its own type.
//
// A layer keeps what it would otherwise hold in statics in a plain struct of its own and reads it
// through `Context::Current().Get<ItsState>()`; the engine never names a layer's type, a layer never
// names a higher one's. A slot is made the first time it is asked for (the boot asks in a fixed
// order, so the order is the same every run) and the slots are dropped in the reverse order when the
// context goes. One context is current at a time, behind one pointer: the app makes one at boot and
// drops it at exit, a test gets a fresh one per test, and two games in one process are two contexts,
// each made current before its frame runs (`Engine::RunFrame` does that for the engine's own).
//
// Main thread only: the current pointer and the slots are neither locked nor atomic.
class Context {
public:
    Context() = default;
    ~Context();  // drops the slots newest first, itself current meanwhile (a slot's end may read older ones)
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    static Context& Current();             // asserts there is one
    static Context* CurrentOrNull();
    static void     SetCurrent(Context* context);

    // The slot of type T, made (default-constructed) on first use.
    template <class T>
    T& Get() {
        const std::size_t index = SlotIndex<T>();
        if (index >= byType_.size()) byType_.resize(index + 1, nullptr);
        void*& slot = byType_[index];
        if (!slot) slot = Make<T>();
        return *static_cast<T*>(slot);
    }
    // The slot of type T, or null when nothing asked for it yet.
    template <class T>
    T* Find() const {
        const std::size_t index = SlotIndex<T>();
        return index < byType_.size() ? static_cast<T*>(byType_[index]) : nullptr;
    }
    std::size_t SlotCount() const { return owned_.size(); }

    // Makes a context current for a scope and puts back the one before.
    class Use {
    public:
        explicit Use(Context& context) : previous_(CurrentOrNull()) { SetCurrent(&context); }
        ~Use() { SetCurrent(previous_); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        Context* previous_;
    };

private:
    struct Slot {
        virtual ~Slot() = default;
        std::size_t index = 0;
    };
    template <class T>
    struct SlotOf final : Slot {
        T value{};
    };

    static std::size_t NextSlotIndex();
    template <class T>
    static std::size_t SlotIndex() {
        static const std::size_t index = NextSlotIndex();  // one per type for the whole process
        return index;
    }
    template <class T>
    void* Make() {
        auto slot = std::make_unique<SlotOf<T>>();
        slot->index = SlotIndex<T>();
        T* value = &slot->value;
        owned_.push_back(std::move(slot));
        return value;
    }

    std::vector<void*>                 byType_;  // by SlotIndex, null until made
    std::vector<std::unique_ptr<Slot>> owned_;   // in the order made
};

// A static member of a class that stands for a field of a slot of the current context, so code may
// go on writing `STATE::score += 10` while the value lives in the run's context. Holds nothing itself.
// State names its slot with `static State& Get()`, defined once where the state is owned (so the
// slot is made, and its members destroyed, in that one file).
template <class State, auto Field>
struct ContextField {
    using Value = std::remove_reference_t<decltype(std::declval<State&>().*Field)>;

    constexpr ContextField() = default;
    // Not copyable: `auto before = STATE::score` must not compile, since the copy would read the live
    // value later rather than keep the one of now (write `int before = STATE::score`).
    ContextField(const ContextField&) = delete;

    static Value& Ref() { return State::Get().*Field; }
    // As the value would be: *VPM::instance_, *InteractionManager::shots.
    decltype(auto) operator*() const requires requires(Value& v) { *v; } { return *Ref(); }
    // The value itself, for a member of it: STATE::pc1().Get(). A callable value is called instead.
    Value& operator()() const requires(!std::is_invocable_v<Value&>) { return Ref(); }
    template <class... A>
    decltype(auto) operator()(A&&... args) const requires std::is_invocable_v<Value&, A...> {
        return Ref()(std::forward<A>(args)...);
    }
    operator Value&() const { return Ref(); }
    Value& operator->() const requires std::is_class_v<Value> { return Ref(); }
    Value  operator->() const requires std::is_pointer_v<Value> { return Ref(); }
    explicit operator bool() const requires std::is_class_v<Value> { return static_cast<bool>(Ref()); }

    const ContextField& operator=(const Value& value) const {
        Ref() = value;
        return *this;
    }
    template <class U>
    const ContextField& operator=(U&& value) const {
        Ref() = std::forward<U>(value);
        return *this;
    }
    template <class U> Value& operator+=(const U& v) const { return Ref() += v; }
    template <class U> Value& operator-=(const U& v) const { return Ref() -= v; }
    template <class U> Value& operator*=(const U& v) const { return Ref() *= v; }
    template <class U> Value& operator/=(const U& v) const { return Ref() /= v; }
    Value& operator++() const { return ++Ref(); }
    Value& operator--() const { return --Ref(); }
    Value  operator++(int) const { return Ref()++; }
    Value  operator--(int) const { return Ref()--; }

    // Compared as its value (a string with a literal, a vector with a vector); != follows.
    template <class U>
    friend bool operator==(const ContextField& field, const U& other)
        requires(!std::is_same_v<U, ContextField>) && requires(const Value& v, const U& u) { v == u; } {
        return field.Ref() == other;
    }

    // Printed as its value (test failures name the value, not the stand-in).
    template <class Stream>
    friend Stream& operator<<(Stream& out, const ContextField& field)
        requires requires(Stream& o, const Value& v) { o << v; } {
        return out << field.Ref();
    }
};

}  // namespace engine
