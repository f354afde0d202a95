#!/usr/bin/env python3
"""Writes the small hand-made sheets, images and particle files the drawing tests read.
Run from this folder; the output is committed, so tests never need Python."""
import base64, gzip, io, struct, zlib

def png(w, h, px):
    """px: function (x, y) -> (r, g, b, a)."""
    raw = b"".join(b"\0" + b"".join(bytes(px(x, y)) for x in range(w)) for y in range(h))
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

# 3x5 digits, one string of rows per digit.
DIGITS = ["111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
          "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"]

CLEAR, RED, WHITE, GREEN = (0, 0, 0, 0), (255, 0, 0, 255), (255, 255, 255, 255), (0, 200, 0, 255)
BLUE, YELLOW = (0, 0, 255, 255), (255, 220, 0, 255)

def sheet(x, y):
    if x < 16 and y < 16:                      # red.png, white 4x4 mark top-left
        return WHITE if x < 4 and y < 4 else RED
    if 16 <= x < 24 and y < 8:                 # green_trim.png (trimmed 8x8)
        return GREEN
    if 32 <= x < 40 and y < 16:                # rot.png: upright 16x8 stored turned clockwise
        ux, uy = y, 7 - (x - 32)               # area (ax, ay) = (7 - uy, ux)
        if ux < 4 and uy < 2:
            return WHITE
        return BLUE if ux < 8 else YELLOW
    if 48 <= x < 64 and y < 16:                # half.png: white at half alpha
        return (255, 255, 255, 128)
    if 32 <= y < 44 and x < 80:                # digits.png: 10 cells of 8x12
        cell, cx, cy = x // 8, x % 8 - 1, y - 32 - 1
        if 0 <= cx < 6 and 0 <= cy < 10 and DIGITS[cell][(cy // 2) * 3 + cx // 2] == "1":
            return WHITE
        return CLEAR
    return CLEAR

open("sheet.png", "wb").write(png(128, 64, sheet))
open("spark.png", "wb").write(png(8, 8, lambda x, y: WHITE if (x - 3.5) ** 2 + (y - 3.5) ** 2 < 14 else CLEAR))
open("broken.png", "wb").write(png(8, 8, lambda x, y: RED)[:40])

def plist(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + body + '</plist>\n')

def frame2(name, frame, offset, rotated, src_rect, src_size):
    return (f"<key>{name}</key><dict><key>frame</key><string>{frame}</string>"
            f"<key>offset</key><string>{offset}</string><key>rotated</key><{'true' if rotated else 'false'}/>"
            f"<key>sourceColorRect</key><string>{src_rect}</string><key>sourceSize</key><string>{src_size}</string></dict>\n")

FRAMES = [  # name, (x, y, w, h) upright size, offset, rotated, sourceColorRect, sourceSize
    ("red.png", (0, 0, 16, 16), (0, 0), False, (0, 0, 16, 16), (16, 16)),
    ("green_trim.png", (16, 0, 8, 8), (4, 4), False, (8, 0, 8, 8), (16, 16)),
    ("rot.png", (32, 0, 16, 8), (0, 0), True, (0, 0, 16, 8), (16, 8)),
    ("half.png", (48, 0, 16, 16), (0, 0), False, (0, 0, 16, 16), (16, 16)),
    ("digits.png", (0, 32, 80, 12), (0, 0), False, (0, 0, 80, 12), (80, 12)),
]
r4 = lambda r: "{{%d,%d},{%d,%d}}" % r
p2 = lambda p: "{%d,%d}" % p

body = "<dict><key>frames</key><dict>\n"
for n, fr, off, rot, sr, ss in FRAMES:
    body += frame2(n, r4(fr), p2(off), rot, r4(sr), p2(ss))
body += ("</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
         "<key>size</key><string>{128,64}</string><key>textureFileName</key><string>sheet.png</string></dict></dict>\n")
open("sheet2.plist", "w").write(plist(body))

body = "<dict><key>frames</key><dict>\n"
for n, fr, off, rot, sr, ss in FRAMES:
    aliases = "<string>red_alias.png</string>" if n == "red.png" else ""
    body += (f"<key>{n.replace('.png', '_3.png')}</key><dict><key>aliases</key><array>{aliases}</array>"
             f"<key>spriteOffset</key><string>{p2(off)}</string><key>spriteSize</key><string>{p2(fr[2:])}</string>"
             f"<key>spriteSourceSize</key><string>{p2(ss)}</string><key>textureRect</key><string>{r4(fr)}</string>"
             f"<key>textureRotated</key><{'true' if rot else 'false'}/></dict>\n")
body += ("</dict><key>metadata</key><dict><key>format</key><integer>3</integer>"
         "<key>textureFileName</key><string>sheet.png</string></dict></dict>\n")
open("sheet3.plist", "w").write(plist(body))

sheet2 = open("sheet2.plist").read()
open("sheet_truncated.plist", "w").write(sheet2[: len(sheet2) // 2])
open("sheet_malformed.plist", "w").write(sheet2.replace("</dict><key>metadata</key>", "</dixt><key>metadata</key>", 1))
open("sheet_array_root.plist", "w").write(plist("<array><string>frames</string></array>\n"))
open("sheet_no_texture.plist", "w").write(sheet2.replace("<string>sheet.png</string>", "<string>missing.png</string>"))
open("sheet_broken_texture.plist", "w").write(sheet2.replace("<string>sheet.png</string>", "<string>broken.png</string>"))
sheet3 = open("sheet3.plist").read()
open("sheet_empty_names.plist", "w").write(sheet3.replace("<key>red_3.png</key>", "<key></key>", 1)
                                           .replace("<array></array>", "<array><string></string></array>", 1))
open("sheet_bad_frames.plist", "w").write(sheet2.replace("<string>{{0,0},{16,16}}</string>", "<string>{{0,0}}</string>", 1))

def particle(extra):
    keys = {"maxParticles": ("integer", 20), "duration": ("real", 0.5), "particleLifespan": ("real", 1.0),
            "particleLifespanVariance": ("real", 0), "angle": ("real", 90), "angleVariance": ("real", 0),
            "speed": ("real", 100), "speedVariance": ("real", 0), "gravityx": ("real", 0), "gravityy": ("real", -50),
            "startParticleSize": ("real", 8), "startParticleSizeVariance": ("real", 0),
            "finishParticleSize": ("real", 2), "finishParticleSizeVariance": ("real", 0),
            "startColorRed": ("real", 1), "startColorGreen": ("real", 0.5), "startColorBlue": ("real", 0),
            "startColorAlpha": ("real", 1), "finishColorRed": ("real", 1), "finishColorGreen": ("real", 1),
            "finishColorBlue": ("real", 1), "finishColorAlpha": ("real", 0), "emitterType": ("integer", 0),
            "blendFuncSource": ("integer", 770), "blendFuncDestination": ("integer", 1)}
    keys.update(extra)
    body = "<dict>\n" + "".join(f"<key>{k}</key><{t}>{v}</{t}>\n" for k, (t, v) in sorted(keys.items())) + "</dict>\n"
    return plist(body)

buf = io.BytesIO()
with gzip.GzipFile(filename="green.png", mode="wb", fileobj=buf, mtime=0) as gz:
    gz.write(png(4, 4, lambda x, y: GREEN))
embedded = base64.b64encode(buf.getvalue()).decode()
embedded = "\n".join(embedded[i:i + 60] for i in range(0, len(embedded), 60))

open("particle_file.plist", "w").write(particle({"textureFileName": ("string", "spark.png")}))
open("particle_embedded.plist", "w").write(particle({"textureFileName": ("string", "not_here.png"),
                                                     "textureImageData": ("string", embedded)}))
open("particle_bad_data.plist", "w").write(particle({"textureImageData": ("string", "H4sIAAAAAAAA/////")}))
open("particle_radius.plist", "w").write(particle({"textureFileName": ("string", "spark.png"),
    "emitterType": ("integer", 1), "maxRadius": ("real", 40), "minRadius": ("real", 0), "rotatePerSecond": ("real", 90),
    "duration": ("real", -1)}))
full = open("particle_file.plist").read()
open("particle_truncated.plist", "w").write(full[: len(full) * 2 // 3])
