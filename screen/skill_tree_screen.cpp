/*
 * Draws the skill tree from a MenuState that the task reaches through a pointer in its work block.
 * Each frame skilltreeput_frame first advances the counter and the scroll, then sends the cursor
 * node's help to the message window, and then draws links, nodes, bonus points and the flash of a
 * learned node. Links come before nodes so that the pictures cover the line ends. Labels and help
 * share skill_tree_node_label, whose empty result means there is nothing to say about a node.
 * player_unit and its player data must exist while nodes are drawn.
 */
#include "screen/skill_tree_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/ability_table.h"
#include "data/ability_texts.h"
#include "data/picture_ids.h"
#include "data/skill_table.h"
#include "dungeon/floor_objects.h"
#include "dungeon/menu.h"
#include "dungeon/skill_tree.h"
#include "dungeon/units.h"
#include "files/rules.h"
#include "platform/kit.h"
#include "screen/anim_table.h"
#include "screen/mes_window.h"
#include "screen/startup.h"

namespace {

// Cells of the node pictures by type, bright and dim; -1 no picture.
struct NodeCells {
  int bright, dim;
};
// For a junction both cells are the same, so draw_nodes shows its state by blend strength instead.
// The -1 keeps an unknown type from being drawn.
NodeCells cells_of(int type) {
  switch (type) {
    case NODE_SKILL: return {0, 5};
    case NODE_ABILITY: return {1, 6};
    case NODE_EMPTY: return {3, 8};
    case NODE_ATTRIBUTE: return {2, 7};
    case NODE_SCORE: return {4, 9};
    case NODE_JUNCTION: return {10, 10};
    default: return {-1, -1};
  }
}

// Lies above the int32 range, so frame_count turns negative on the way there and has to be read as
// uint32.
constexpr uint32_t FRAME_COUNT_MAX = 4026531839u;
constexpr int HELP_SIZE = 1024;

const char* const ATTRIBUTE_TEXTS[5] = {"最大ＨＰ＋%d", "最大ＭＰ＋%d", "腕力＋%d", "魔力＋%d", "器用さ＋%d"};
const char* const SCORE_HELP =
    "スコア集計時にボーナスが付く。?より多く、より早く、このポイントを取得する事でボーナスは増加する。";

// A list may end early with NODE_LIST_END or fill all NODE_LINKS places without one; the loop
// handles both.
bool links_to(const int32_t (&links)[NODE_LINKS], int n) {
  for (int32_t link : links) {
    if (link == NODE_LIST_END) return false;
    if (link == n) return true;
  }
  return false;
}

bool valid_ability(int id) { return id >= 0 && id < ABILITY_TABLE_ROWS; }
bool valid_skill(int id) { return id >= 0 && id < SKILL_COUNT; }

void white_text(int x, int y, const char* text, int font) {
  DrawTextWithFont(x, y, text, PackColor(255, 255, 255), font, 0, 0);
}

// The link lines, and a note on screen where a link stands in only one of its two nodes.
void draw_links(int count, int sx, int sy) {
  // Each line is drawn from the parent's side, so a link held by both nodes is drawn once. A link
  // missing from the child's prerequisites gives a note in place of a line.
  for (int i = 0; i < count; ++i) {
    const SkillNode node = player_node(i);
    for (int32_t c : node.children) {
      if (c == NODE_LIST_END) break;
      if (c < 0 || c >= PLAYER_NODES) continue;
      const SkillNode child = player_node(c);
      if (!links_to(child.prerequisites, i)) {
        char note[64];
        std::snprintf(note, sizeof note, "Children Error:%d", i);
        white_text(30, 82, note, font_16);
        continue;
      }
      // The line is lighter when the parent is reached and the child can be taken now.
      const int grey = skill_node_reached(i) && skill_node_available(c) ? 180 : 128;
      // Both ends lie 16 pixels right of and below the corner where draw_nodes puts the picture:
      // 23 against 7, and 80 against 64.
      DrawLineSegment(child.x - sx + 23, child.y - sy + 80, node.x - sx + 23, node.y - sy + 80,
                      PackColor(grey, grey, grey));
    }
  }
  // The second pass looks from the child's side and finds links that the parent's children lack,
  // which the first pass cannot see.
  for (int i = 0; i < count; ++i) {
    const SkillNode node = player_node(i);
    for (int32_t p : node.prerequisites) {
      if (p == NODE_LIST_END) break;
      if (p < 0 || p >= PLAYER_NODES || links_to(player_node(p).children, i)) continue;
      char note[64];
      std::snprintf(note, sizeof note, "Parents Error:%d", i);
      white_text(30, 82, note, font_16);
    }
  }
}

void draw_nodes(MenuState* m, int count, int sx, int sy) {
  const PlayerData* p = player_unit->player;
  for (int i = 0; i < count; ++i) {
    const SkillNode node = player_node(i);
    const int x = node.x - sx + 7, y = node.y - sy + 64;
    // Nodes more than 64 pixels outside the 640 x 480 screen are skipped together with their
    // labels; the margin lets a partly visible one still be drawn.
    if (x < -64 || x > 704 || y < -64 || y > 544) continue;
    const bool learned = p->node_learned[i] == 1;
    fx_set_blend(BLEND_NONE, 0);
    const NodeCells cells = cells_of(node.type);
    if (node.type == NODE_JUNCTION) {
      fx_set_blend(BLEND_ADD, skill_node_reached(i) ? 150 : 100);
      DrawImage(x, y, image_handles[IMAGE_TREE_POINTS + cells.bright], 1);
    } else if (cells.bright >= 0) {
      int cell = cells.dim;
      if (learned) {
        cell = cells.bright;
      } else if (skill_node_available(i)) {
        // Three states: learned is the bright cell drawn plainly, available is the bright cell
        // added at strength 100, and everything else is the dim cell.
        fx_set_blend(BLEND_ADD, 100);
        cell = cells.bright;
      }
      DrawImage(x, y, image_handles[IMAGE_TREE_POINTS + cell], 1);
    }
    // The additive blend of an available node or a junction must end here, or the cursor would be
    // drawn with it.
    fx_set_blend(BLEND_NONE, 255);
    if (i == m->cursor)
      DrawImage(node.x - sx + 5, node.y - sy + 62, image_handles[anim_frame(ANIM_TREE_CURSOR, &m->arrow_left)], 1);
    char label[256];
    skill_tree_node_label(i, label, sizeof label);
    if (label[0]) {
      if (learned) fx_set_blend(BLEND_NONE, 0);
      else fx_set_blend(BLEND_ADD, 100);
      // Half the width is taken off so that the label is centred under the link point: at node.x -
      // sx = 100 and width 40 it runs from 103 to 143, around 123.
      const int width = MeasureTextWidth(label, static_cast<int>(std::strlen(label)), font_10, 0);
      white_text(node.x - sx + 23 - width / 2, node.y - sy + 90, label, font_10);
    }
    fx_set_bright(255, 255, 255);
    fx_set_blend(BLEND_NONE, 0);
  }
}

int skilltreeput_init(Task* task) {
  (*static_cast<MenuState**>(task->work))->frame_count = 0;
  return 0;
}

int skilltreeput_frame(Task* task) {
  MenuState* m = *static_cast<MenuState**>(task->work);
  skill_tree_screen_step(m);
  const uint32_t frames = static_cast<uint32_t>(m->frame_count);
  DrawImage(0, 0, image_handles[IMAGE_SCORE_BACK], 0);
  // The circle darkens by one level every 20 frames: 5 at frame 100, and the full 20 from frame
  // 400 on.
  fx_set_blend(BLEND_SUBTRACT, static_cast<int>(std::min<uint32_t>(frames / 20, 20)));
  DrawImageRotatedAround(440, 130, 350, 350, 1.0, frames * 0.001, image_handles[IMAGE_MAGIC_CIRCLE], 1, 0);
  fx_set_blend(BLEND_NONE, 0);

  char help[HELP_SIZE];
  skill_tree_help_text(m->cursor, help, sizeof help);
  // Sent every frame, which keeps the text up to date as the cursor moves, and ahead of the
  // drawing test, so it goes out even when drawing is off.
  mes_show(help);
  if (!kit_drawing_enabled()) return 0;

  const int count = skill_tree_node_count();
  const int sx = m->scroll_x, sy = m->scroll_y;
  draw_links(count, sx, sy);
  draw_nodes(m, count, sx, sy);

  char points[64];
  std::snprintf(points, sizeof points, "Bonus Point：%3d", player_unit->player->skill_points);
  white_text(30, 60, points, font_16);

  // The flash of the node learned last fades over the frames the controller gave it.
  fx_set_blend(BLEND_ADD, 20);
  // The light is added aux_b times at strength 20, so fewer layers mean a weaker flash: a value of
  // 10 gives 9 layers in this frame, then 8, down to none. An aux_a outside the tree draws
  // nothing, but the count still runs down.
  if (m->aux_b != 0) {
    m->aux_b = std::max(m->aux_b - 1, 0);
    if (m->aux_a >= 0 && m->aux_a < PLAYER_NODES) {
      const SkillNode flash = player_node(m->aux_a);
      for (int k = 0; k < m->aux_b; ++k)
        DrawImage(flash.x - sx - 9, flash.y - sy + 48, image_handles[IMAGE_TREE_LIGHT], 1);
    }
  }
  fx_set_blend(BLEND_NONE, 0);
  SetClipArea(0, 0, 640, 480);
  return 0;
}

}  // namespace

void skill_tree_help_text(int n, char* text, size_t size) {
  char label[256];
  skill_tree_node_label(n, label, sizeof label);
  text[0] = 0;
  // This also guards what follows: a label exists just for a node index in range and, for skills
  // and abilities, an id inside its table. Empty nodes and junctions end here with an empty text.
  if (!label[0]) return;
  const SkillNode node = player_node(n);
  switch (node.type) {
    case NODE_SKILL: std::snprintf(text, size, "%s?%s", label, rules_skill(node.id).description); break;
    case NODE_ABILITY: std::snprintf(text, size, "%s?%s。", label, ability_help(node.id, node.amount)); break;
    case NODE_SCORE: std::snprintf(text, size, "%s", SCORE_HELP); break;
    default: std::snprintf(text, size, "%s", label); break;  // attributes say it in the label
  }
}

// The text is emptied first, so a bad index, a bad id or a type without a label leaves an empty
// string. size must be at least 1.
void skill_tree_node_label(int n, char* text, size_t size) {
  text[0] = 0;
  if (n < 0 || n >= PLAYER_NODES) return;
  const SkillNode node = player_node(n);
  switch (node.type) {
    case NODE_SKILL:
      if (valid_skill(node.id)) std::snprintf(text, size, "%s", skill_table[node.id].name);
      break;
    case NODE_ABILITY:
      if (valid_ability(node.id)) std::snprintf(text, size, "%s", ability_label(node.id, node.amount));
      break;
    case NODE_ATTRIBUTE:
      // The table entry is itself the format and takes the amount: id 2 with amount 3 gives
      // "腕力＋3".
      if (node.id >= 0 && node.id < 5) std::snprintf(text, size, ATTRIBUTE_TEXTS[node.id], node.amount);
      break;
    case NODE_SCORE: std::snprintf(text, size, "スコアポイント"); break;
    default: break;
  }
}

// Moves a fifth of the remaining way per call, so the scroll starts fast and slows down. From 0 to
// a target of 12 it passes 2, 4, 5, 6 and 7 and rests at 8, where 4 / 5 is 0.
void skill_tree_screen_step(MenuState* m) {
  const uint32_t frames = static_cast<uint32_t>(m->frame_count);
  // The counter stops at its limit; wrapping to 0 would start the circle's fade over.
  if (frames < FRAME_COUNT_MAX) m->frame_count = static_cast<int32_t>(frames + 1);
  // Each axis comes to rest up to four pixels short of its target.
  m->scroll_x += (m->target_x - m->scroll_x) / 5;
  m->scroll_y += (m->target_y - m->scroll_y) / 5;
}

const TaskType tas_scr_skilltreeput = {10, skilltreeput_init, skilltreeput_frame, nullptr, nullptr,
                                       "tas_scr_skilltreeput"};
