// Fuzz target: FindNode, FindNodes and ForceNode with any paths on any
// document, from the document node, the root and the nodes found. A path of
// plain names forced twice gives the same node, named as its last step.
#include "strings/StringUtils.h"
#include "tests/fuzz/FuzzInput.h"
#include "xml/Document.h"

#include <libxml/xmlerror.h>
#include <vector>

using namespace quillfen;
using quillfen::fuzz::Check;
using quillfen::fuzz::TFuzzInput;

namespace {

void IgnoreXmlError(void*, const char*, ...) {}

// Every step a name that ForceNode makes when it is missing.
bool PlainNames(const std::string& path)
{
  const StringArray pieces = StrSplit(path, "/");
  if (pieces.empty())
    return false;
  for (const std::string& piece : pieces)
    if (!IsIdentifier(piece))
      return false;
  return true;
}

void Exercise(const TRef<INode>& start, const std::string& path, bool plainDocument)
{
  if (const TRef<INodeList> found = start->FindNodes(path))
    for (std::int32_t i = 0; i < found->GetCount() && i < 8; ++i)
      (void)found->GetByIndex(i)->GetXml();
  if (const TRef<INode> first = start->FindNode(path)) {
    (void)first->GetText();
    (void)first->GetName();
  }
  const TRef<INode> forced = start->ForceNode(path);
  if (!forced)
    return;
  if (plainDocument && PlainNames(path) && start->GetKind() == nkElement) {
    const TRef<INode> again = start->ForceNode(path);
    Check(again && again->GetInstance()->Pointer() == forced->GetInstance()->Pointer(),
          "a plain path forced twice gives the same node");
    Check(forced->GetName() == StrSplit(path, "/").back(), "the node forced is named as the last step");
  }
  forced->SetText("value");
  (void)forced->GetXml();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  xmlSetGenericErrorFunc(nullptr, IgnoreXmlError);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  TFuzzInput input(Data, Size);
  // Up to three lines of paths, then the document.
  std::vector<std::string> paths;
  for (int count = input.Number(3); count > 0; --count)
    paths.push_back(input.Piece('\n'));
  const TRef<IDocument> document = NewDocument();
  document->SetXml(std::string(input.Rest()));
  // Names in a default namespace are not found by plain names, by XPath's rules.
  const bool plain = input.Rest().find("xmlns") == std::string_view::npos;
  for (const std::string& path : paths) {
    Exercise(document, path, plain);
    if (const TRef<INode> root = document->GetRoot())
      Exercise(root, path, plain);
  }
  document->Indent();
  (void)DocumentFileText(document);
  return 0;
}
