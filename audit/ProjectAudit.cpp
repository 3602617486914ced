// check over one source set: every rule of the table asked in turn of the
// files the resource table holds, read once for all of them.
#include "audit/ProjectAudit.h"

#include "audit/AuditContext.h"

#include <algorithm>
#include <cmath>

namespace quillfen {

std::string_view SeverityName(TAuditSeverity Severity)
{
  switch (Severity) {
  case TAuditSeverity::Note:
    return "note";
  case TAuditSeverity::Warning:
    return "warning";
  case TAuditSeverity::Error:
    // Error leaves the switch for the return below, which also gives a value outside the enum a
    // name.
    break;
  }
  return "error";
}

// The pointer leads into the constant table, so it stays valid and the caller never frees it.
const TAuditRule* FindAuditRule(std::string_view Id)
{
  const auto at = std::find_if(AuditRules.begin(), AuditRules.end(), [Id](const TAuditRule& rule) { return rule.Id == Id; });
  return at == AuditRules.end() ? nullptr : &*at;
}

TProjectAudit AuditProject(const TResourceTable& Table, std::size_t Module, std::size_t Set)
{
  TAuditContext context(Table, Module, Set);
  // One context serves all the rules, so the qualified sets, judged for the first rule that needs
  // them, are reused by the next two. Rows for web and iOS have a null Ask and are skipped.
  for (const TAuditRule& rule : AuditRules)
    if (rule.Ask)
      rule.Ask(context);
  return context.Finish();
}

TProjectAudit AuditProject(const std::string& Resources)
{
  const TResourceTable table = TResourceTable::ReadResources(Resources);
  const auto [module, set] = table.FindSet(Resources);
  return AuditProject(table, module, set);
}

int ScaledPixels(int Pixels, TDotsPerInch From, TDotsPerInch To)
{
  // 3 pixels at mdpi (160) give 3 * 240 / 160 = 4.5 at hdpi, rounded to 4; 5 give 7.5, rounded to
  // 8.
  return static_cast<int>(std::nearbyint(static_cast<double>(Pixels) * DensityDpi[To] / DensityDpi[From]));
}

TCopySize ScaledCopySize(const TDensityCopy& Source, TDotsPerInch To)
{
  // The frame takes one pixel on each side, so two per dimension: a nine-patch 50 wide at mdpi
  // becomes 48 * 2 + 2 = 98 at xhdpi, not 100.
  const int frame = Source.NinePatch ? 2 : 0;
  return {ScaledPixels(Source.Header.Width - frame, Source.Density, To) + frame,
          ScaledPixels(Source.Header.Height - frame, Source.Density, To) + frame};
}

}  // namespace quillfen
