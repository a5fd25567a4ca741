// The header rules of the built-in source types: which lines of a report's
// header each type reads, what they set and how the type settles its units.
#pragma once

#include "convert/report_header.h"

namespace convert {

// The rules of a type; HeaderRulesNotAvailable for a row without rules.
HeaderRule HeaderRuleFor(int type);

// Types that read only their units, or nothing at all.
bool InchPresetHeaderRules(HeaderPass& pass);
bool DrillUnitsHeaderRules(HeaderPass& pass);  // inch preset, units of a drill table
bool MilPresetHeaderRules(HeaderPass& pass);
bool NoHeaderRules(HeaderPass& pass);

// Types with rules of their own, by name.
bool AlphaCHeaderRules(HeaderPass& pass);
bool AppleHeaderRules(HeaderPass& pass);
bool CadnetixHeaderRules(HeaderPass& pass);
bool CadstarHeaderRules(HeaderPass& pass);
bool CBDSHeaderRules(HeaderPass& pass);
bool CompaqHeaderRules(HeaderPass& pass);
bool ConsultechHeaderRules(HeaderPass& pass);
bool EagleHeaderRules(HeaderPass& pass);
bool EEDesignerHeaderRules(HeaderPass& pass);
bool HadcoHeaderRules(HeaderPass& pass);
bool HiwireHeaderRules(HeaderPass& pass);
bool HPEGSHeaderRules(HeaderPass& pass);
bool HPGerbHeaderRules(HeaderPass& pass);
bool IGIHeaderRules(HeaderPass& pass);
bool IvexHeaderRules(HeaderPass& pass);
bool QRV724HeaderRules(HeaderPass& pass);
bool MDAOEHHeaderRules(HeaderPass& pass);
bool MentorHeaderRules(HeaderPass& pass);
bool OptrotechHeaderRules(HeaderPass& pass);
bool PadsHeaderRules(HeaderPass& pass);
bool ParHeaderRules(HeaderPass& pass);
bool PcadHeaderRules(HeaderPass& pass);
bool PlanMasterHeaderRules(HeaderPass& pass);
bool ReportFileHeaderRules(HeaderPass& pass);
bool TangoHeaderRules(HeaderPass& pass);
bool TAPHeaderRules(HeaderPass& pass);
bool ThedaHeaderRules(HeaderPass& pass);
bool UltiHeaderRules(HeaderPass& pass);
bool ZukenHeaderRules(HeaderPass& pass);
// Unnamed sources.
bool ApSource2HeaderRules(HeaderPass& pass);
bool ApSource3HeaderRules(HeaderPass& pass);
bool ApSource5HeaderRules(HeaderPass& pass);
bool ApSource7HeaderRules(HeaderPass& pass);
bool ApSource9HeaderRules(HeaderPass& pass);
bool ApSource12HeaderRules(HeaderPass& pass);
bool ApSource19HeaderRules(HeaderPass& pass);
bool ApSource23HeaderRules(HeaderPass& pass);
bool ApSource24HeaderRules(HeaderPass& pass);
bool ApSource25HeaderRules(HeaderPass& pass);
bool ApSource26HeaderRules(HeaderPass& pass);
bool ApSource28HeaderRules(HeaderPass& pass);
bool ApSource31HeaderRules(HeaderPass& pass);
bool ApSource37HeaderRules(HeaderPass& pass);
bool ApSource38HeaderRules(HeaderPass& pass);
bool ApSource43HeaderRules(HeaderPass& pass);
bool ApSource49HeaderRules(HeaderPass& pass);
bool ApSource50HeaderRules(HeaderPass& pass);
bool ApSource51HeaderRules(HeaderPass& pass);

}  // namespace convert
