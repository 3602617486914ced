// The SVG cascade, as far as a drawing's look depends on it: presentation
// attributes, <style> sheets (type, class, id and universal selectors,
// descendant and child combinators), style attributes and !important, then
// inheritance from the parent element. Matching a selector costs at most
// its compounds times the element's depth, and every step is counted
// against a budget, so that no style sheet can stall the converter.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;

namespace quillfen {

// One element's properties, by name ("fill", "stroke-width"), as computed.
using TSvgProperties = std::map<std::string, std::string, std::less<>>;

class TSvgStyleSheet {
public:
  // Steps is the most compound selectors tried against elements over the
  // sheet's life; past it Compute throws EImageError.
  explicit TSvgStyleSheet(std::int64_t Steps) : FStepsLeft(Steps), FSteps(Steps) {}

  // Adds the rules of one <style> element's text; what it cannot read
  // (at-rules, pseudo-classes, attribute selectors) matches nothing.
  void Add(std::string_view Css);

  // Element's computed properties, given its parent's (the <use> element
  // for a referenced one).
  [[nodiscard]] TSvgProperties Compute(const _xmlNode* Element, const TSvgProperties& Parent);

private:
  struct TCompound {
    std::string Type;  // empty for any
    std::vector<std::string> Classes;
    std::vector<std::string> Ids;
    bool ChildOf = false;  // joined to the compound before it by ">"
  };
  struct TRule {
    std::vector<TCompound> Selector;  // outermost first
    int Specificity = 0;
    std::size_t Order = 0;
    std::vector<std::pair<std::string, std::string>> Declarations;
    bool Important = false;
  };
  [[nodiscard]] bool Matches(const std::vector<TCompound>& Selector, const std::vector<const _xmlNode*>& Chain);
  void Spend(std::int64_t Steps);
  std::vector<TRule> FRules;
  std::int64_t FStepsLeft;
  std::int64_t FSteps;
};

// "name: value; ..." into pairs; Important collects those marked !important.
void ParseDeclarations(std::string_view Text, std::vector<std::pair<std::string, std::string>>& Normal,
                       std::vector<std::pair<std::string, std::string>>& Important);

// An attribute's value by local name ("href" finds xlink:href too); empty when absent.
[[nodiscard]] std::string SvgAttribute(const _xmlNode* Element, const char* Name);
[[nodiscard]] bool HasSvgAttribute(const _xmlNode* Element, const char* Name);

}  // namespace quillfen
