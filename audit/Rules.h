// check's rules, each a question to one source set's files in the resource
// table (TAuditContext) that adds its findings. AuditRules in
// audit/ProjectAudit.h lists them with their ids, lint ids, severities and
// descriptions; a new rule is a function here and a row there.
#pragma once

namespace quillfen {

class TAuditContext;
using TAskRule = void (*)(TAuditContext& Context);

// Densities (audit/DensityRules.cpp).
void AskMissingDensity(TAuditContext& Context);
void AskOneDensity(TAuditContext& Context);
void AskMissingDensityFolder(TAuditContext& Context);
void AskSizeMismatch(TAuditContext& Context);

// Files one by one (audit/FileRules.cpp).
void AskInvalidName(TAuditContext& Context);
void AskWrongFormat(TAuditContext& Context);
void AskNinePatch(TAuditContext& Context);
void AskBitmapInDefault(TAuditContext& Context);
void AskWebpUnsupported(TAuditContext& Context);
void AskInvalidVectorPath(TAuditContext& Context);
void AskNoMonochrome(TAuditContext& Context);

// Files of one resource that stand in each other's way (audit/HidingRules.cpp).
void AskConflict(TAuditContext& Context);
void AskUnused(TAuditContext& Context);
void AskVectorAndBitmap(TAuditContext& Context);
void AskNodpiAndDensity(TAuditContext& Context);
void AskDuplicateConfig(TAuditContext& Context);

// Icons' pixels (audit/IconRules.cpp).
void AskNotificationColours(TAuditContext& Context);
void AskClippedByMask(TAuditContext& Context);

// Qualified sets against their plain set (audit/QualifiedSets.cpp).
void AskMissingDefault(TAuditContext& Context);
void AskQualifiedDensities(TAuditContext& Context);
void AskQualifiedSize(TAuditContext& Context);

}  // namespace quillfen
