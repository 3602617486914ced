// The reference-counted interface base of the XML layer: interface
// identifiers, an intrusive count that frees the object at zero, and TRef,
// the one smart pointer through which callers hold interfaces (null = none).
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <concepts>
#include <utility>

namespace quillfen {

struct TGuid {
  std::uint32_t D1;
  std::uint16_t D2;
  std::uint16_t D3;
  std::array<std::uint8_t, 8> D4;
  friend constexpr bool operator==(const TGuid&, const TGuid&) = default;
};

// Every interface derives virtually from this one, so an object that
// implements several interfaces has one count.
class IInterface {
public:
  static constexpr TGuid IID{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  // The object seen as the interface Iid (cast the result to that interface),
  // or nullptr when it does not implement it. Adds no reference.
  virtual void* QueryInterface(const TGuid& Iid) = 0;
  virtual std::int32_t AddRef() = 0;
  virtual std::int32_t Release() = 0;

protected:
  ~IInterface() = default;
};

// The count lives in the object; the object deletes itself when it reaches 0.
class TInterfacedObject : public virtual IInterface {
public:
  TInterfacedObject() = default;
  TInterfacedObject(const TInterfacedObject&) = delete;
  TInterfacedObject& operator=(const TInterfacedObject&) = delete;
  virtual ~TInterfacedObject() = default;

  std::int32_t AddRef() override { return ++FRefCount; }
  std::int32_t Release() override
  {
    const std::int32_t count = --FRefCount;
    if (count == 0)
      delete this;
    return count;
  }

private:
  std::int32_t FRefCount = 0;
};

template <class T>
class TRef {
public:
  TRef() noexcept = default;
  TRef(std::nullptr_t) noexcept {}
  explicit TRef(T* Object) noexcept : FObject(Object)
  {
    if (FObject)
      FObject->AddRef();
  }
  TRef(const TRef& Other) noexcept : TRef(Other.FObject) {}
  TRef(TRef&& Other) noexcept : FObject(std::exchange(Other.FObject, nullptr)) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  TRef(const TRef<U>& Other) noexcept : TRef(Other.Get())
  {
  }
  ~TRef()
  {
    if (FObject)
      FObject->Release();
  }
  TRef& operator=(TRef Other) noexcept
  {
    std::swap(FObject, Other.FObject);
    return *this;
  }

  [[nodiscard]] T* Get() const noexcept { return FObject; }
  T* operator->() const noexcept { return FObject; }
  T& operator*() const noexcept { return *FObject; }
  explicit operator bool() const noexcept { return FObject != nullptr; }
  friend bool operator==(const TRef& Ref, std::nullptr_t) noexcept { return Ref.FObject == nullptr; }

private:
  T* FObject = nullptr;
};

// A new object, held from the start.
template <class T, class... Args>
[[nodiscard]] TRef<T> MakeRef(Args&&... Arguments)
{
  return TRef<T>(new T(std::forward<Args>(Arguments)...));
}

// Obj seen as the interface I, or null when it does not implement I.
template <class I, class T>
[[nodiscard]] TRef<I> Supports(const TRef<T>& Obj)
{
  if (!Obj)
    return {};
  return TRef<I>(static_cast<I*>(Obj->QueryInterface(I::IID)));
}

}  // namespace quillfen
