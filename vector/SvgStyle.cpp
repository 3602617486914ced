// Only the properties that change a drawing are inherited here; the rest of
// CSS (fonts, layout) has nothing to draw in a vector drawable.
#include "vector/SvgStyle.h"

#include "graphics/AlphaBitmap.h"
#include "vector/XmlLibrary.h"


#include <algorithm>
#include <array>
#include <memory>

namespace quillfen {

namespace {

// Works out which style properties apply to an SVG element. TSvgStyleSheet::Add turns style sheet
// text into flat rules, one per selector and importance, and Compute merges the matching rules
// with the element's attributes, its style attribute and the parent's computed values. Elements
// must therefore be computed from the root downwards, each with its parent's result, and all
// sheets added before. Matching draws on a step budget kept in the sheet, and running out of it
// throws EImageError. The names listed here pass from parent to child without being asked for.
constexpr std::array<std::string_view, 17> InheritedProperties = {
    "fill",           "fill-opacity",    "fill-rule",         "stroke",           "stroke-width", "stroke-opacity",
    "stroke-linecap", "stroke-linejoin", "stroke-miterlimit", "stroke-dasharray", "color",        "visibility",
    "clip-rule",      "marker-start",    "marker-mid",        "marker-end",       "paint-order"};

// Properties a presentation attribute may set.
constexpr std::array<std::string_view, 29> PresentationAttributes = {
    "fill",           "fill-opacity",    "fill-rule",         "stroke",           "stroke-width", "stroke-opacity",
    "stroke-linecap", "stroke-linejoin", "stroke-miterlimit", "stroke-dasharray", "color",        "visibility",
    "clip-rule",      "marker-start",    "marker-mid",        "marker-end",       "paint-order",  "opacity",
    "display",        "clip-path",       "mask",              "filter",           "mix-blend-mode", "stop-color",
    "stop-opacity",   "overflow",        "stroke-dashoffset", "marker",           "font-size"};

bool IsSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The result points into the argument's memory, so a trimmed temporary must be copied before its
// statement ends.
std::string_view Trim(std::string_view text)
{
  while (!text.empty() && IsSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text)
{
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  return lower;
}

std::string WithoutComments(std::string_view css)
{
  std::string text;
  while (!css.empty()) {
    const std::size_t open = css.find("/*");
    text.append(css.substr(0, open));
    if (open == std::string_view::npos)
      break;
    const std::size_t close = css.find("*/", open + 2);
    if (close == std::string_view::npos)
      break;
    css.remove_prefix(close + 2);
  }
  return text;
}

std::string_view LocalName(const _xmlNode* element)
{
  return reinterpret_cast<const char*>(element->name);
}

// Compares whole blank-separated words: class="big red" has the class "red" but not "re". The
// check for end > at keeps trailing blanks from counting as an empty class name.
bool HasClass(const _xmlNode* element, const std::string& name)
{
  const std::string classes = SvgAttribute(element, "class");
  std::size_t at = 0;
  while (at < classes.size()) {
    while (at < classes.size() && IsSpace(classes[at]))
      ++at;
    std::size_t end = at;
    while (end < classes.size() && !IsSpace(classes[end]))
      ++end;
    if (classes.compare(at, end - at, name) == 0 && end > at)
      return true;
    at = end;
  }
  return false;
}

}  // namespace

// Gives an empty string both for a missing attribute and for an empty one; HasSvgAttribute tells
// them apart. Names are compared without their namespace prefix, so the first attribute with that
// local name wins.
std::string SvgAttribute(const _xmlNode* Element, const char* Name)
{
  for (const xmlAttr* a = Element->properties; a; a = a->next)
    if (std::string_view(reinterpret_cast<const char*>(a->name)) == Name) {
      // libxml2 allocates this text, and the unique_ptr frees it after the returned string has
      // taken its copy.
      const std::unique_ptr<xmlChar, TXmlTextFree> value(XmlLibrary().NodeListGetString(Element->doc, a->children, 1));
      return value ? reinterpret_cast<const char*>(value.get()) : "";
    }
  return {};
}

bool HasSvgAttribute(const _xmlNode* Element, const char* Name)
{
  for (const xmlAttr* a = Element->properties; a; a = a->next)
    if (std::string_view(reinterpret_cast<const char*>(a->name)) == Name)
      return true;
  return false;
}

// Appends to the two lists without clearing them and keeps duplicates in source order, so a caller
// applying them in turn lets the last one win. Names are lower-cased, values keep their case.
// "Fill: Red ! important" adds fill with Red to Important; pieces without a colon, a name or a
// value are skipped.
void ParseDeclarations(std::string_view Text, std::vector<std::pair<std::string, std::string>>& Normal,
                       std::vector<std::pair<std::string, std::string>>& Important)
{
  while (!Text.empty()) {
    const std::size_t end = Text.find(';');
    const std::string_view declaration = Text.substr(0, end);
    Text.remove_prefix(end == std::string_view::npos ? Text.size() : end + 1);
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos)
      continue;
    const std::string name = Lower(Trim(declaration.substr(0, colon)));
    std::string_view value = Trim(declaration.substr(colon + 1));
    bool important = false;
    const std::size_t bang = value.rfind('!');
    if (bang != std::string_view::npos && Lower(Trim(value.substr(bang + 1))) == "important") {
      important = true;
      value = Trim(value.substr(0, bang));
    }
    if (name.empty() || value.empty())
      continue;
    (important ? Important : Normal).emplace_back(name, std::string(value));
  }
}

// Reads the sheet block by block and appends to the rules already held, so several sheets can be
// added and later ones win ties. A prelude starting with '@' is skipped with its whole block,
// nested rules included.
void TSvgStyleSheet::Add(std::string_view Css)
{
  const std::string text = WithoutComments(Css);
  std::string_view rest = text;
  while (true) {
    const std::size_t open = rest.find('{');
    if (open == std::string_view::npos)
      return;
    const std::string_view prelude = Trim(rest.substr(0, open));
    // The block's end, nested blocks (an at-rule's) included.
    std::size_t close = open + 1;
    for (int depth = 1; close < rest.size(); ++close) {
      depth += rest[close] == '{' ? 1 : rest[close] == '}' ? -1 : 0;
      if (depth == 0)
        break;
    }
    const std::string_view block = rest.substr(open + 1, close - open - 1);
    // With an unclosed block close equals the size, and the minimum keeps the view from being cut
    // past its end.
    rest.remove_prefix(std::min(close + 1, rest.size()));
    if (prelude.starts_with('@'))
      continue;
    TRule rule;
    std::vector<std::pair<std::string, std::string>> important;
    ParseDeclarations(block, rule.Declarations, important);
    std::string_view selectors = prelude;
    while (!selectors.empty()) {
      const std::size_t comma = selectors.find(',');
      const std::string_view selector = Trim(selectors.substr(0, comma));
      selectors.remove_prefix(comma == std::string_view::npos ? selectors.size() : comma + 1);
      // The selector as compounds from outermost to innermost. "g > rect.a" gives g, then rect
      // with class a marked ChildOf; one class and two types make a specificity of 102.
      std::vector<TCompound> compounds;
      bool childOf = false;
      bool valid = !selector.empty();
      int ids = 0, classes = 0, types = 0;
      std::size_t i = 0;
      while (valid && i < selector.size()) {
        if (IsSpace(selector[i])) {
          ++i;
          continue;
        }
        if (selector[i] == '>') {
          childOf = true;
          ++i;
          continue;
        }
        TCompound compound;
        compound.ChildOf = childOf && !compounds.empty();
        childOf = false;
        while (i < selector.size() && !IsSpace(selector[i]) && selector[i] != '>') {
          const char kind = selector[i];
          if (kind == '.' || kind == '#')
            ++i;
          std::size_t end = i;
          while (end < selector.size() && !IsSpace(selector[end]) &&
                 std::string_view(".#>:[+~*").find(selector[end]) == std::string_view::npos)
            ++end;
          const std::string name(selector.substr(i, end - i));
          if (kind == '.') {
            compound.Classes.push_back(name), ++classes;
          } else if (kind == '#') {
            compound.Ids.push_back(name), ++ids;
          } else if (kind == '*') {
            // '*' is itself a stop character, so the name is empty and the position must be moved
            // on by hand. It adds no condition, leaving a compound that fits any element.
            end = i + 1;
          } else if (!name.empty()) {
            compound.Type = name, ++types;
          } else {
            valid = false;  // pseudo-classes, attribute selectors, sibling combinators
            break;
          }
          if (name.empty() && kind != '*')
            valid = false;
          i = end;
        }
        compounds.push_back(std::move(compound));
      }
      // Drops only this selector; the others in the same comma list still get their rules. Matches
      // relies on stored selectors having at least one compound.
      if (!valid || compounds.empty())
        continue;
      // Normal and important declarations become separate rules because Compute applies them at
      // different stages, with the inline style between them.
      for (const bool isImportant : {false, true}) {
        TRule copy;
        copy.Selector = compounds;
        copy.Specificity = ids * 10000 + classes * 100 + types;
        copy.Order = FRules.size();
        copy.Declarations = isImportant ? important : rule.Declarations;
        copy.Important = isImportant;
        if (!copy.Declarations.empty())
          FRules.push_back(std::move(copy));
      }
    }
  }
}

// Charged before the work it pays for, so an expensive match is stopped before it starts. Landing
// exactly on zero is still allowed.
void TSvgStyleSheet::Spend(std::int64_t Steps)
{
  FStepsLeft -= Steps;
  if (FStepsLeft < 0)
    throw EImageError("SVG: its style sheet takes more than " + std::to_string(FSteps) +
                      " selector steps to match against its elements");
}

namespace {

// Every condition must hold; an empty type and empty lists accept any element. An element has one
// id, so two different ids in a compound cannot both match.
bool CompoundMatches(const std::string& type, const std::vector<std::string>& ids,
                     const std::vector<std::string>& classes, const _xmlNode* element)
{
  if (!type.empty() && type != LocalName(element))
    return false;
  for (const std::string& id : ids)
    if (SvgAttribute(element, "id") != id)
      return false;
  for (const std::string& name : classes)
    if (!HasClass(element, name))
      return false;
  return true;
}

}  // namespace

// Chain is the element and its ancestors, nearest first. Rather than trying
// every assignment of compounds to ancestors, one pass per compound, from
// the outermost, marks the ancestors where the selector's prefix ending in
// it matches: a descendant combinator needs a mark anywhere above, a child
// combinator one on the parent.
bool TSvgStyleSheet::Matches(const std::vector<TCompound>& Selector, const std::vector<const _xmlNode*>& Chain)
{
  // The innermost compound is tried on the element itself first, which rejects many rules for a
  // single step. Chain must not be empty.
  const TCompound& last = Selector.back();
  Spend(1);
  if (!CompoundMatches(last.Type, last.Ids, last.Classes, Chain.front()))
    return false;
  if (Selector.size() == 1)
    return true;
  const std::size_t depth = Chain.size();
  // Three compounds on a chain of five cost 2 * 5 = 10 further steps.
  Spend(static_cast<std::int64_t>((Selector.size() - 1) * depth));
  // Marks[i]: the prefix so far matches with its last compound on Chain[i].
  std::vector<char> marks(depth, 0);
  // Starts at 1 because index 0 is the element itself, which is kept for the last compound.
  for (std::size_t i = 1; i < depth; ++i)
    marks[i] = CompoundMatches(Selector[0].Type, Selector[0].Ids, Selector[0].Classes, Chain[i]);
  for (std::size_t k = 1; k < Selector.size(); ++k) {
    const TCompound& c = Selector[k];
    const bool isLast = k + 1 == Selector.size();
    // A separate vector is needed because a child combinator reads the previous compound's mark at
    // i + 1, which writing in place would already have replaced.
    std::vector<char> next(depth, 0);
    bool above = false;  // a mark somewhere above i
    for (std::size_t i = depth; i-- > 0;) {
      // Walks from the outermost ancestor inwards. The test uses "above" before Chain[i] is added
      // to it, so an element does not count as its own ancestor. For "g > rect" on the chain rect,
      // g, svg the marks start as 0, 1, 0, and at i = 0 the parent's mark joins the two.
      const bool joined = c.ChildOf ? i + 1 < depth && marks[i + 1] : above;
      above = above || marks[i];
      // The last compound may sit only on the element itself, the earlier ones only on its
      // ancestors.
      if (isLast ? i != 0 : i == 0)
        continue;
      next[i] = joined && CompoundMatches(c.Type, c.Ids, c.Classes, Chain[i]);
    }
    marks = std::move(next);
  }
  return marks[0] != 0;
}

// Applies the sources from weakest to strongest, each overwriting the last: attributes, normal
// rules, normal inline style, important rules, important inline style. With fill="red",
// style="fill:blue" and a rule "rect { fill: green !important }", a rect goes from red to blue to
// green. A property that nobody sets is absent from the result.
TSvgProperties TSvgStyleSheet::Compute(const _xmlNode* Element, const TSvgProperties& Parent)
{
  TSvgProperties specified;
  for (const xmlAttr* a = Element->properties; a; a = a->next) {
    const std::string_view name = reinterpret_cast<const char*>(a->name);
    // Only listed names are taken from attributes, which keeps geometry such as x or width out of
    // the map. Declarations from rules and the style attribute are not filtered this way.
    if (std::find(PresentationAttributes.begin(), PresentationAttributes.end(), name) != PresentationAttributes.end())
      specified[std::string(name)] = std::string(Trim(SvgAttribute(Element, std::string(name).c_str())));
  }
  std::vector<const _xmlNode*> chain;
  // Nearest first, as Matches expects. The walk stops at the document node above the root, and is
  // skipped when there are no rules to match.
  if (!FRules.empty())
    for (const _xmlNode* up = Element; up && up->type == XML_ELEMENT_NODE; up = up->parent)
      chain.push_back(up);
  // These pointers stay valid because matching does not change the rule list.
  std::vector<const TRule*> matched;
  for (const TRule& rule : FRules)
    if (Matches(rule.Selector, chain))
      matched.push_back(&rule);
  // Sorted weakest first, so the loops below can simply overwrite. Equal specificity falls back to
  // source order: "#a" with 10000 beats ".b.c" with 200 wherever they stand.
  std::stable_sort(matched.begin(), matched.end(), [](const TRule* a, const TRule* b) {
    return a->Specificity != b->Specificity ? a->Specificity < b->Specificity : a->Order < b->Order;
  });
  std::vector<std::pair<std::string, std::string>> inlineNormal;
  std::vector<std::pair<std::string, std::string>> inlineImportant;
  ParseDeclarations(SvgAttribute(Element, "style"), inlineNormal, inlineImportant);
  for (const TRule* rule : matched)
    if (!rule->Important)
      for (const auto& [name, value] : rule->Declarations)
        specified[name] = value;
  for (const auto& [name, value] : inlineNormal)
    specified[name] = value;
  for (const TRule* rule : matched)
    if (rule->Important)
      for (const auto& [name, value] : rule->Declarations)
        specified[name] = value;
  for (const auto& [name, value] : inlineImportant)
    specified[name] = value;

  TSvgProperties computed;
  // Inherited values go in first so that the element's own values can replace them.
  for (const std::string_view name : InheritedProperties)
    if (const auto found = Parent.find(name); found != Parent.end())
      computed.emplace(std::string(name), found->second);
  for (auto& [name, value] : specified) {
    // An explicit "inherit" works for any property the parent has, also for those not passed down
    // by themselves, such as opacity. If the parent lacks it, the property is left out so that the
    // word itself does not reach the result.
    if (value == "inherit") {
      if (const auto found = Parent.find(name); found != Parent.end())
        computed[name] = found->second;
      else
        computed.erase(name);
    } else {
      computed[name] = value;
    }
  }
  return computed;
}

}  // namespace quillfen
