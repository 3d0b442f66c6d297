// The ten traps as the game ships them; the weights sum to 790.
#include "data/trap_table.h"

#include "core/task_types.h"

// Pairs one shared trap action with a different effect per row, so what a trap does is decided by
// its effect pointer alone. Rows must stay in id order, with picture equal to 334 plus the id. A
// weight of 30 is about 3.8% of the 790 total.
const TrapRow trap_table[TRAP_COUNT] = {
    {0, 334, 80, "爆発の罠", "踏むと周囲を巻き込んで爆発する。", &tas_exe_act_trap, &tas_exe_eff_bomb},
    {1, 335, 100, "毒の罠", "踏むと毒を受けてしまう。", &tas_exe_act_trap, &tas_exe_eff_poison},
    {2, 336, 100, "麻痺の罠", "踏むと麻痺してしまう。", &tas_exe_act_trap, &tas_exe_eff_stan},
    {3, 337, 100, "睡眠の罠", "踏むと眠ってしまう。", &tas_exe_act_trap, &tas_exe_eff_sleep},
    {4, 338, 100, "混乱の罠", "踏むと混乱してしまう。", &tas_exe_act_trap, &tas_exe_eff_confuse},
    {5, 339, 120, "ワープの罠", "踏むとどこかへ飛ばされてしまう。", &tas_exe_act_trap, &tas_exe_eff_warp},
    {6, 340, 90, "スキル封印の罠", "踏むとスキルが封印されてしまう。", &tas_exe_act_trap,
     &tas_exe_eff_tokugifuuinn},
    {7, 341, 40, "腐食の罠", "踏むと食べ物が腐ってしまったり、アンデッド化してしまう。", &tas_exe_act_trap,
     &tas_exe_eff_fusyoku},
    {8, 342, 30, "落とし穴の罠", "踏むと次のフロアに移動してしまう。", &tas_exe_act_trap,
     &tas_exe_eff_otosiana},
    {9, 343, 30, "装備外しの罠", "踏むと装備していた指輪が外れてしまう。呪われていても外れる。",
     &tas_exe_act_trap, &tas_exe_eff_equipout},
};
