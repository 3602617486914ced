// Reading and writing values through FindNode and ForceNode; every typed
// operation goes through the string ones and the text forms of ValueText.
#include "xml/Filer.h"

#include "strings/ValueText.h"
#include "xml/Node.h"

namespace quillfen {

void* TFiler::QueryInterface(const TGuid& Iid)
{
  if (Iid == IFiler::IID)
    return static_cast<IFiler*>(this);
  if (Iid == IInterface::IID)
    return static_cast<IInterface*>(this);
  return nullptr;
}

std::string TFiler::ReadStr(const std::string& Key, const std::string& Default, bool Stored)
{
  if (const TRef<INode> node = FNode->FindNode(Key))
    return node->GetText();
  if (Stored)
    WriteStr(Key, Default);
  return Default;
}

void TFiler::WriteStr(const std::string& Key, const std::string& Value)
{
  TRef<INode> node = FNode->FindNode(Key);
  if (!node) {
    node = FNode->ForceNode(Key);
    // A key none of whose steps could be found or made leads back to the
    // filer's own node; writing there would wipe everything below it.
    if (node && node->GetInstance()->Pointer() == FNode->GetInstance()->Pointer())
      return;
  }
  if (node)
    node->SetText(Value);
}

bool TFiler::ReadBool(const std::string& Key, bool Default, bool Stored)
{
  return ReadBoolText(ReadStr(Key, BoolText(Default), Stored), Default);
}

void TFiler::WriteBool(const std::string& Key, bool Value) { WriteStr(Key, BoolText(Value)); }

std::int32_t TFiler::ReadInt(const std::string& Key, std::int32_t Default, bool Stored)
{
  return ReadIntText(ReadStr(Key, IntText(Default), Stored), Default);
}

void TFiler::WriteInt(const std::string& Key, std::int32_t Value) { WriteStr(Key, IntText(Value)); }

float TFiler::ReadFloat(const std::string& Key, float Default, bool Stored)
{
  return ReadFloatText(ReadStr(Key, FloatText(Default), Stored), Default);
}

void TFiler::WriteFloat(const std::string& Key, float Value) { WriteStr(Key, FloatText(Value)); }

TDateTime TFiler::ReadDate(const std::string& Key, TDateTime Default, bool Stored)
{
  return ReadDateText(ReadStr(Key, DateText(Default), Stored), Default);
}

void TFiler::WriteDate(const std::string& Key, TDateTime Value) { WriteStr(Key, DateText(Value)); }

}  // namespace quillfen
