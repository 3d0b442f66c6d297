// Task types whose behaviour is not built yet: named records with their priority and no
// callbacks, so the static tables that name them are complete. A module that builds one
// moves its record out of this file.
#include "core/task_types.h"

const TaskType tas_exe_eff_double_cast = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_double_cast"};
const TaskType tas_exe_eff_enchant = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_enchant"};
const TaskType tas_exe_eff_extraction_from_equip = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_extraction_from_equip"};
const TaskType tas_exe_eff_extraction_from_meet = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_extraction_from_meet"};
const TaskType tas_exe_eff_extraction_from_scroll = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_extraction_from_scroll"};
const TaskType tas_exe_eff_extraction_from_staff = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_extraction_from_staff"};
const TaskType tas_exe_eff_itembreak_skill = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_itembreak_skill"};
const TaskType tas_exe_eff_itemcomposition = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_itemcomposition"};
const TaskType tas_exe_eff_kaijyu_skill = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_kaijyu_skill"};
const TaskType tas_exe_eff_makearrow_from_equip = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_makearrow_from_equip"};
const TaskType tas_exe_eff_makearrow_from_equip_sp = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_makearrow_from_equip_sp"};
const TaskType tas_exe_eff_makearrow_from_meet = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_makearrow_from_meet"};
const TaskType tas_exe_eff_makearrow_from_meet_sp = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_makearrow_from_meet_sp"};
const TaskType tas_exe_eff_pouring_staff = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_pouring_staff"};
const TaskType tas_exe_eff_selfenchant = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_selfenchant"};
const TaskType tas_exe_eff_sosei1 = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_sosei1"};
const TaskType tas_exe_eff_sosei2 = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_sosei1"};
const TaskType tas_exe_eff_sosei3 = {0, nullptr, nullptr, nullptr, nullptr, "tas_exe_eff_sosei1"};
