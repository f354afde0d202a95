#!/usr/bin/env bash
# Synthesises the game's nine sounds with sox and encodes them as MP3 with lame.
#
#   tools/sound/make_sounds.sh [--out DIR] [--keep-wav DIR]
#
# --out       where the MP3s go (default: assets/sound)
# --keep-wav  also keep the final 16-bit WAVs there (the tests check the music's loop point
#             on them, sample-exact, before the encoder touches it)
#
# Every parameter is fixed and sox runs in repeatable mode (-R), so the same tools give the
# same files. Needs sox and lame (scripts/deps.sh tools).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/sound"
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out="$2"; shift 2 ;;
    --keep-wav) keep="$2"; shift 2 ;;
    *) echo "usage: $0 [--out DIR] [--keep-wav DIR]" >&2; exit 2 ;;
  esac
done
for tool in sox lame awk; do
  command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing (scripts/deps.sh tools)" >&2; exit 1; }
done
mkdir -p "$out"
[ -n "$keep" ] && mkdir -p "$keep"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SR=44100
FLOAT=(-e floating-point -b 32)
SOX=(sx)

# sox in repeatable mode; sox works in fixed point inside, so any clipping along the way is
# a fault of this script and stops it.
sx() {
  local err
  if ! err=$(sox -R -V2 "$@" 2>&1); then
    echo "make_sounds: sox $*" >&2; echo "$err" >&2; exit 1
  fi
  if grep -qi "clipped" <<<"$err"; then
    echo "make_sounds: clipping in: sox $*" >&2; echo "$err" >&2; exit 1
  fi
}

# Frequency of a MIDI note number.
hz() { awk -v n="$1" 'BEGIN { printf "%.4f", 440 * 2 ^ ((n - 69) / 12) }'; }
# Scales a frequency.
mul() { awk -v f="$1" -v m="$2" 'BEGIN { printf "%.4f", f * m }'; }

# k chained linear fade-outs over the whole length: amplitude (1 - t/len)^k, a fast start
# and a long soft tail, like a struck or plucked body dying away.
decay() {
  local len=$1 k=$2 i args=()
  for ((i = 0; i < k; i++)); do args+=(fade t 0 "$len" "$len"); done
  echo "${args[@]}"
}

# tone OUT TYPE FREQ LEN K GAIN [START]: one voice, 2 ms attack, decay of order K.
tone() {
  local out=$1 type=$2 f=$3 len=$4 k=$5 g=$6 start=${7:-0}
  # shellcheck disable=SC2046
  "${SOX[@]}" -n -r $SR -c 1 "${FLOAT[@]}" "$out" synth "$len" "$type" "$f" \
    fade q 0.002 $(decay "$len" "$k") vol "$g" pad "$start" 0
}

# chime OUT FREQ LEN GAIN [START]: a small metal bar: fundamental plus its two inharmonic
# overtones (2.756 and 5.404), the higher ones dying sooner.
chime() {
  local out=$1 f=$2 len=$3 g=$4 start=${5:-0}
  tone "$work/c1.wav" sine "$f" "$len" 3 "$g" "$start"
  tone "$work/c2.wav" sine "$(mul "$f" 2.756)" "$(mul "$len" 0.45)" 5 "$(mul "$g" 0.30)" "$start"
  tone "$work/c3.wav" sine "$(mul "$f" 5.404)" "$(mul "$len" 0.22)" 6 "$(mul "$g" 0.12)" "$start"
  sum "$out" "$work/c1.wav" "$work/c2.wav" "$work/c3.wav"
}

# mix OUT IN...: the average of the inputs, which cannot clip; each sound's level is set
# once, at its end.
mix() {
  local out=$1 args=() f v
  shift
  if [ $# -eq 1 ]; then cp "$1" "$out"; return; fi
  v=$(awk -v n=$# 'BEGIN { printf "%.6f", 1 / n }')
  for f in "$@"; do args+=(-v "$v" "$f"); done
  "${SOX[@]}" -m "${args[@]}" "${FLOAT[@]}" "$out.tmp.wav"
  mv "$out.tmp.wav" "$out"
}

# sum OUT IN...: the plain sum, for parts whose gains already leave headroom (sx stops the
# script if they do not).
sum() {
  local out=$1 args=() f
  shift
  for f in "$@"; do args+=(-v 1 "$f"); done
  "${SOX[@]}" -m "${args[@]}" "${FLOAT[@]}" "$out.tmp.wav"
  mv "$out.tmp.wav" "$out"
}

# effect NAME IN PEAK_DB LEN: removes DC, trims to LEN with a short tail fade, sets the peak, encodes
# mono MP3. The sound starts at its first sample: the attack is at t = 0.
effect() {
  local name=$1 in=$2 peak=$3 len=$4
  "${SOX[@]}" "$in" -b 16 "$work/$name.wav" highpass 20 trim 0 "$len" fade t 0 "$len" 0.03 gain -n "$peak"
  encode "$name" "$work/$name.wav" -m m -b 96
}

encode() {
  local name=$1 wav=$2
  shift 2
  lame --quiet --noreplaygain -q 2 "$@" "$wav" "$out/$name.mp3"
  [ -n "$keep" ] && cp "$wav" "$keep/$name.wav"
  return 0
}

# --- effects --------------------------------------------------------------------------------

make_button() {
  # A soft tick: a falling blip with a quieter body an octave down.
  tone "$work/b1.wav" sine 1900-1250 0.07 4 1.0
  tone "$work/b2.wav" sine 950 0.06 4 0.45
  mix "$work/b.wav" "$work/b1.wav" "$work/b2.wav"
  "${SOX[@]}" "$work/b.wav" "${FLOAT[@]}" "$work/bf.wav" lowpass 5000
  effect button "$work/bf.wav" -5 0.08
}

make_slide() {
  # Wood sliding on wood: band-limited noise that swells and fades, then a soft knock as
  # the tile settles.
  # Three noise bands one after another, low to high, so the swish seems to rise.
  "${SOX[@]}" -n -r $SR -c 1 "${FLOAT[@]}" "$work/s1.wav" synth 0.20 pinknoise \
    sinc 200-900 fade q 0.02 0.20 0.14 vol 0.9
  "${SOX[@]}" -n -r $SR -c 1 "${FLOAT[@]}" "$work/s2.wav" synth 0.18 pinknoise \
    sinc 700-1800 fade q 0.05 0.18 0.11 vol 0.7 pad 0.03 0
  "${SOX[@]}" -n -r $SR -c 1 "${FLOAT[@]}" "$work/s3.wav" synth 0.14 pinknoise \
    sinc 1500-3200 fade q 0.05 0.14 0.08 vol 0.45 pad 0.07 0
  tone "$work/s4.wav" sine 170 0.10 4 0.8 0.16
  tone "$work/s5.wav" sine 520 0.06 6 0.5 0.16
  tone "$work/s6.wav" sine 1240 0.03 8 0.2 0.16
  mix "$work/s.wav" "$work/s1.wav" "$work/s2.wav" "$work/s3.wav" "$work/s4.wav" "$work/s5.wav" \
    "$work/s6.wav"
  effect slide "$work/s.wav" -4 0.28
}

make_get_star() {
  # A quick rising sparkle of four high chimes, with a little room.
  local parts=() i n t
  i=0
  for n in 88 92 95 100; do
    t=$(awk -v i=$i 'BEGIN { printf "%.3f", i * 0.045 }')
    chime "$work/g$i.wav" "$(hz $n)" 0.45 0.5 "$t"
    parts+=("$work/g$i.wav")
    i=$((i + 1))
  done
  mix "$work/g.wav" "${parts[@]}"
  "${SOX[@]}" "$work/g.wav" "${FLOAT[@]}" "$work/gr.wav" pad 0 0.3 reverb 30 50 50
  effect get_star "$work/gr.wav" -3 0.65
}

make_ball_end() {
  # The marble drops into the goal: a low thud, then a two-note chime.
  tone "$work/e1.wav" sine 140 0.14 5 0.5
  "${SOX[@]}" -n -r $SR -c 1 "${FLOAT[@]}" "$work/e2.wav" synth 0.03 brownnoise \
    lowpass 600 fade q 0.001 0.03 0.028 vol 0.4
  chime "$work/e3.wav" "$(hz 79)" 1.0 0.55 0.02
  chime "$work/e4.wav" "$(hz 86)" 0.9 0.40 0.10
  mix "$work/e.wav" "$work/e1.wav" "$work/e2.wav" "$work/e3.wav" "$work/e4.wav"
  "${SOX[@]}" "$work/e.wav" "${FLOAT[@]}" "$work/er.wav" pad 0 0.3 reverb 35 50 60
  effect ball_end "$work/er.wav" -3 1.0
}

# brass OUT FREQ LEN GAIN START: a mellow horn-like voice (saw and triangle, rounded off).
brass() {
  local out=$1 f=$2 len=$3 g=$4 start=$5
  "${SOX[@]}" -n -r $SR "${FLOAT[@]}" "$work/br.wav" synth "$len" sawtooth "$f" \
    triangle "$(mul "$f" 1.003)" remix - lowpass 2200 lowpass 3000 \
    fade h 0.015 "$len" "$(mul "$len" 0.45)" vol "$g" pad "$start" 0
  mv "$work/br.wav" "$out"
}

make_win() {
  # Ta-ta-ta-taaa: G4 C5 E5 G5, then a held C major chord with a chime on top.
  local parts=() i=0 n
  for n in 67 72 76; do
    brass "$work/w$i.wav" "$(hz $n)" 0.13 0.5 "$(awk -v i=$i 'BEGIN { printf "%.2f", i * 0.12 }')"
    parts+=("$work/w$i.wav"); i=$((i + 1))
  done
  brass "$work/w3.wav" "$(hz 79)" 0.22 0.5 0.36; parts+=("$work/w3.wav")
  i=4
  for n in 60 64 67 72; do
    brass "$work/w$i.wav" "$(hz $n)" 0.95 0.32 0.56; parts+=("$work/w$i.wav"); i=$((i + 1))
  done
  chime "$work/wc1.wav" "$(hz 84)" 0.9 0.35 0.56; parts+=("$work/wc1.wav")
  chime "$work/wc2.wav" "$(hz 91)" 0.7 0.25 0.62; parts+=("$work/wc2.wav")
  mix "$work/w.wav" "${parts[@]}"
  "${SOX[@]}" "$work/w.wav" "${FLOAT[@]}" "$work/wr.wav" pad 0 0.4 reverb 40 50 70
  effect win "$work/wr.wav" -3 1.7
}

make_star() {
  # star_1..3: one chime each, a third higher every time; the third gets a sparkle.
  local k=$1 note=$2
  chime "$work/t1.wav" "$(hz "$note")" 0.75 0.6
  chime "$work/t2.wav" "$(hz $((note + 12)))" 0.4 0.18 0.03
  local parts=("$work/t1.wav" "$work/t2.wav")
  if [ "$k" = 3 ]; then
    chime "$work/t3.wav" "$(hz $((note + 19)))" 0.35 0.16 0.09
    parts+=("$work/t3.wav")
  fi
  mix "$work/t.wav" "${parts[@]}"
  "${SOX[@]}" "$work/t.wav" "${FLOAT[@]}" "$work/tr.wav" pad 0 0.3 reverb 30 50 50
  effect "star_$k" "$work/tr.wav" -3 0.85
}

# --- music ----------------------------------------------------------------------------------
# 75 beats a minute, two bars per chord, C(add9) - Am7 - Fmaj7 - G6, played twice with two
# arpeggio patterns: 8 chords of 6.4 s = 51.2 s. Everything is rendered with its tails and
# the part that runs past the end is folded back onto the start, so the last sample leads
# into the first exactly as one chord leads into the next.

BEAT=0.8
CHORD_LEN=6.4
LOOP_LEN=51.2
TAIL=4.0

chord_notes() {
  case $1 in
    0) echo "48 60 64 67 74 | 72 76 79 84 86" ;;
    1) echo "45 60 64 67 69 | 69 72 76 79 81" ;;
    2) echo "41 60 64 65 69 | 69 72 77 81 84" ;;
    3) echo "43 59 62 64 67 | 67 71 74 79 83" ;;
  esac
}

# One chord's segment (pad, bass, arpeggio), starting at 0, with its tail.
segment() {
  local out=$1 chord=$2 pattern=$3
  local notes bass pad=() arp=() n parts=() len
  notes=$(chord_notes "$chord")
  read -r bass pad[0] pad[1] pad[2] pad[3] <<<"${notes%%|*}"
  read -r -a arp <<<"${notes##*|}"
  len=$(awk -v a=$CHORD_LEN 'BEGIN { print a + 2.4 }')

  # Pad: four sines with slightly detuned triangles, swelling in and out so that chords
  # cross-fade; gently chorused.
  local voices=()
  for n in "${pad[@]}"; do
    voices+=(sine "$(hz "$n")" triangle "$(mul "$(hz "$n")" 1.004)")
  done
  "${SOX[@]}" -n -r $SR "${FLOAT[@]}" "$work/pad.wav" synth "$len" "${voices[@]}" remix - \
    lowpass 1400 fade h 1.6 "$len" 2.6 vol 0.42
  parts+=("$work/pad.wav")

  "${SOX[@]}" -n -r $SR -c 1 "${FLOAT[@]}" "$work/bass.wav" synth "$len" sine "$(hz "$bass")" \
    lowpass 300 fade h 0.4 "$len" 2.6 vol 0.35
  parts+=("$work/bass.wav")

  # Arpeggio: sixteen eighth notes, plucked; the pattern names chord tones, "-" is a rest.
  local steps i=0 idx t
  case $pattern in
    a) steps="0 1 2 3 4 3 2 1 0 1 2 3 2 - - -" ;;
    b) steps="0 2 1 3 2 4 3 1 2 - 4 3 - 1 2 -" ;;
  esac
  for idx in $steps; do
    if [ "$idx" != "-" ]; then
      t=$(awk -v i=$i -v b=$BEAT 'BEGIN { printf "%.4f", i * b / 2 }')
      "${SOX[@]}" -n -r $SR -c 1 "${FLOAT[@]}" "$work/n$i.wav" synth 1.8 pluck "$(hz "${arp[$idx]}")" \
        lowpass 3200 $(decay 1.8 2) vol 0.55 pad "$t" 0
      parts+=("$work/n$i.wav")
    fi
    i=$((i + 1))
  done
  mix "$out" "${parts[@]}"
  rm -f "$work"/n*.wav "$work/pad.wav" "$work/bass.wav"
}

make_music() {
  local segs=() s=0 pass chord start
  for pass in a b; do
    for chord in 0 1 2 3; do
      start=$(awk -v s=$s -v c=$CHORD_LEN 'BEGIN { printf "%.4f", s * c }')
      segment "$work/seg$s.wav" "$chord" "$pass"
      "${SOX[@]}" "$work/seg$s.wav" "${FLOAT[@]}" "$work/segp$s.wav" pad "$start" 0
      rm "$work/seg$s.wav"
      segs+=("$work/segp$s.wav")
      s=$((s + 1))
    done
  done
  mix "$work/m.wav" "${segs[@]}"
  rm -f "${segs[@]}"
  # Stereo room; then fold everything past the loop's end back onto its start.
  "${SOX[@]}" "$work/m.wav" "${FLOAT[@]}" "$work/ms.wav" remix 1 1 \
    pad 0 "$TAIL" reverb 45 60 90 100 12 trim 0 "$(awk -v a=$LOOP_LEN -v b=$TAIL 'BEGIN { print a + b }')"
  "${SOX[@]}" "$work/ms.wav" "${FLOAT[@]}" "$work/body.wav" trim 0 "$LOOP_LEN"
  "${SOX[@]}" "$work/ms.wav" "${FLOAT[@]}" "$work/tail.wav" trim "$LOOP_LEN"
  mix "$work/loop.wav" "$work/body.wav" "$work/tail.wav"
  "${SOX[@]}" "$work/loop.wav" -b 16 "$work/background_1.wav" trim 0 "$LOOP_LEN" highpass 25 gain -n -15
  # 32 kbit/s joint stereo: lame keeps everything up to about 5.5 kHz, where the pads and the
  # pluck have their body; above it the mix is 60 dB and more under its peaks. The loop costs
  # 0.2 MB (48 kbit/s: 0.3, 112: 0.7), which matters in the browser's download.
  encode background_1 "$work/background_1.wav" -m j -b 32 --resample 44.1
}

make_button
make_slide
make_get_star
make_ball_end
make_win
make_star 1 84
make_star 2 88
make_star 3 91
make_music
echo "make_sounds: wrote $(ls "$out"/*.mp3 | wc -l) sounds to $out"
