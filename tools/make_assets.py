#!/usr/bin/python3
"""Generates the game's own asset set into data/.

Usage: tools/make_assets.sh [data-dir] (installs python3-pil, vorbis-tools and
fonts-dejavu-core when missing, then runs this script with /usr/bin/python3).
The default target is data/ of the repository; data/shader/ is never touched.
Running it twice gives the same bytes: only seeded random numbers, no time
stamps, fixed Ogg serial numbers. It ends with a check that every file the
game names exists, every XML is well-formed, every frame lies inside its
picture, PNGs are 8-bit non-interlaced and sounds are 44.1 kHz Vorbis.
tools/make_contact_sheet.py then renders every sprite, a 7x7 board and a
scene as the play camera sees it into build/ for a look.

How it is made (tools/assets/):
- canvas.py: everything is drawn procedurally with Pillow at 4x and
  box-filtered down with premultiplied alpha; one palette (PAL), light from
  the upper left of the screen, shadows to the lower right, dark outlines.
- spritefile.py: the frames of a sprite are packed into one PNG next to its
  XML definition, 2 px apart; shader "/shader/default_image.glsl".
  Billboards are anchored at their feet, flat things (red hole, pentagram,
  tulben field, burrow) at their ground centre; buildings are cut to their
  visible pixels. Interface pictures are anchored at their top left corner.
- tiles.py: three 64x64 ground tiles sharing one seamless pattern.
- buildings.py, units.py, gui.py, pictures.py: the sprites and pictures;
  font.py: DejaVu Sans 15 px for the bytes 32-255 of Windows-1250, line
  height 20; sounds.py: click, error and the music box's fourteen notes,
  synthesised and encoded with oggenc.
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


def write_sprites(data, sprites, trim=False):
    for xml_path, sprite in sprites.items():
        png = os.path.splitext(os.path.basename(xml_path))[0] + ".png"
        write_sprite(sprite, xml_path, png, data, trim=trim)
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
    # the interface pictures reuse the buildings' first frames as icons
    write_sprites(data, gui.make_gui(made))
    # buildings are cut to their visible pixels; units keep one frame size,
    # because their health bar is as wide as the frame
    write_sprites(data, made, trim=True)
    write_sprites(data, units.make_units())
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
