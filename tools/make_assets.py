#!/usr/bin/python3
"""Generates the game's own asset set into data/.

Notes:
- Run tools/make_assets.sh (installs python3-pil, vorbis-tools and
  fonts-dejavu-core when missing, then runs this script with /usr/bin/python3).
  `tools/make_assets.py [data-dir]` writes into data/ of the repository by
  default; shaders under data/shader/ are not touched.
- Everything is drawn procedurally with Pillow at 4x and box-filtered down
  (tools/assets/canvas.py); one palette, light from the upper left of the
  screen. Each sprite's frames are packed into one PNG next to its XML
  definition (tools/assets/spritefile.py); billboards are anchored at their
  feet, flat things (hole, mine, tulben field, burrow) at their ground centre,
  interface pictures at their top left corner.
- The font "font/dejavu.xml" is DejaVu Sans from fonts-dejavu-core,
  rasterised for the bytes 32-255 of Windows-1250 (tools/assets/font.py).
- Sounds are synthesised in Python, written as WAV and encoded with oggenc
  using a fixed serial number per file (tools/assets/sounds.py).
- The output is deterministic: running the script twice gives the same bytes
  (seeded random numbers only, no time stamps). It finishes with a check that
  every XML file is well-formed and every frame lies inside its picture.
- tools/make_contact_sheet.py renders all sprites, a 7x7 board and a small
  scene into build/ for a visual check.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assets import buildings, check, font, gui, pictures, sounds, tiles, units  # noqa: E402
from assets.spritefile import save_png, write_sprite  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# Every file the game names; the check at the end insists on all of them.
EXPECTED = [
    "sprite/base.xml", "sprite/upgrade.xml", "sprite/turret_single.xml", "sprite/turret_aoe.xml",
    "sprite/projectile.xml", "sprite/turret_mine.xml", "sprite/turret_farm.xml", "sprite/turret_spawner.xml",
    "sprite/turret_spawner_overcharge.xml", "sprite/collectible.xml", "sprite/unit_player_acolyte.xml",
    "sprite/unit_enemy_armored.xml", "sprite/unit_enemy_infantry.xml", "sprite/particle_red.xml",
    "sprite/particle_green.xml", "sprite/particle_yellow.xml", "sprite/particle_spawn.xml", "sprite/gui_bg.xml",
    "sprite/gui_btn_tsingle.xml", "sprite/gui_btn_taoe.xml", "sprite/gui_btn_tmine.xml", "sprite/gui_btn_ttulben.xml",
    "sprite/gui_btn_upgrade.xml", "sprite/gui_btn_sell.xml", "sprite/gui_hover_bg.xml", "sprite/gui_btn_next.xml",
    "sprite/golab.xml", "font/dejavu.xml", "image/tile_neutral.png", "image/tile_player_turret.png",
    "image/tile_enemy.png", "image/menu_bg.png", "image/loading.png", "image/icon.png",
    "sounds/gui_click.ogg", "sounds/gui_error.ogg",
] + ["sounds/note_%s%s.ogg" % (n, alt) for n in ("1c", "1d", "1e", "1f", "1g", "2a", "2b") for alt in ("", "_c")]


def write_sprites(data, sprites):
    for xml_path, sprite in sprites.items():
        png = os.path.splitext(os.path.basename(xml_path))[0] + ".png"
        write_sprite(sprite, xml_path, png, data)
        print("  %s" % xml_path)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "data")
    print("Writing assets into %s" % data)
    images = tiles.make_tiles()
    images.update(pictures.make_pictures())
    for path, img in images.items():
        save_png(img, os.path.join(data, path))
        print("  %s" % path)
    made = buildings.make_buildings()
    write_sprites(data, made)
    write_sprites(data, units.make_units())
    write_sprites(data, gui.make_gui(made))
    write_sprite(font.make_font(), "font/dejavu.xml", "dejavu.png", data, sheet_width=256)
    print("  font/dejavu.xml")
    sounds.write_sounds(data)
    errors = check.check_all(data, EXPECTED)
    for e in errors:
        print("error: %s" % e)
    if not errors:
        print("Checked: every file present, XML well-formed, frames inside their pictures")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
