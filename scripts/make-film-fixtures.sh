#!/usr/bin/env bash
# Makes the tiny films of tests/fixtures/films with FFmpeg's own muxers
# (Debian's ffmpeg package, installed here when missing; the build and the
# tests never need it, only this script). Each film is a second of a 16x16
# black picture in MPEG-4 part 2, a few kB:
#   r23976, r25, r29970, r50    .mkv .mp4 .avi   at 24000/1001, 25, 30000/1001, 50
#   r25.ts                                       MPEG transport stream, 25
#   r23976-16s.mkv, r25-16s.mkv   16 seconds at 24000/1001 and at 25 (6 kB): a
#                             film's length, held against subtitles made for
#                             the other rate
#   nolength.mkv              r25.mkv written through a pipe: no length in its header
#   r25.vob                                      MPEG program stream (DVD), MPEG-2 video, 25
#   variable .mkv .mp4 .avi   frames 40 ms apart for half a second, then 20 ms:
#                             what each container keeps of a variable rate
#   audio.mkv                 only a sound track
#   cover.mp4                 a sound track and a cover picture
#   text.mkv                  a text file
#   truncated.mp4             r25.mp4 cut before its index (the "moov" at its end)
#   truncated.mkv             r25.mkv cut among its frames (four fifths kept)
#   playlist.avi              an HLS playlist naming r25.mkv and /etc/hostname
#   concat.avi                an FFmpeg concat list naming r25.mkv
# Run it again only to change the films; the tests read the files kept.
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/fixtures/films

if ! command -v ffmpeg >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends ffmpeg >/dev/null
fi

mkdir -p "$out"
# The same bytes at every run: no version, date or encoder name inside.
quiet=(-v error -y)
same=(-map_metadata -1 -bitexact -fflags +bitexact)
video=("${same[@]}" -c:v mpeg4 -q:v 31 -g 1000)

picture() {  # picture RATE [SECONDS]: a second (or SECONDS) of black at RATE
  echo "color=black:s=16x16:r=$1:d=${2:-1}"
}

for rate in 24000/1001 25 30000/1001 50; do
  case $rate in
    24000/1001) name=r23976 ;;
    30000/1001) name=r29970 ;;
    *) name=r$rate ;;
  esac
  for container in mkv mp4 avi; do
    ffmpeg "${quiet[@]}" -f lavfi -i "$(picture "$rate")" "${video[@]}" "$out/$name.$container"
  done
done
ffmpeg "${quiet[@]}" -f lavfi -i "$(picture 25)" "${video[@]}" -f mpegts "$out/r25.ts"
ffmpeg "${quiet[@]}" -f lavfi -i "$(picture 24000/1001 16)" "${video[@]}" "$out/r23976-16s.mkv"
ffmpeg "${quiet[@]}" -f lavfi -i "$(picture 25 16)" "${video[@]}" "$out/r25-16s.mkv"
ffmpeg "${quiet[@]}" -f lavfi -i "$(picture 25)" "${video[@]}" -f matroska - >"$out/nolength.mkv"
ffmpeg "${quiet[@]}" -f lavfi -i "$(picture 25)" "${same[@]}" -c:v mpeg2video -q:v 31 -f vob "$out/r25.vob"

# Frames picked from a faster source keep their irregular times. Matroska
# gets a 1000 fps source, so that its muxer writes no default frame
# duration; AVI, which has one rate per stream, 100 fps, the finest rate
# the frames fall on.
for container in mkv mp4 avi; do
  source=1000
  [[ $container == avi ]] && source=100
  ffmpeg "${quiet[@]}" -f lavfi -i "$(picture $source)" \
    -vf "select='if(lt(t\,0.5)\,not(mod(n\,$((source / 25))))\,not(mod(n\,$((source / 50)))))'" -fps_mode vfr \
    "${video[@]}" "$out/variable.$container"
done

ffmpeg "${quiet[@]}" -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=1" "${same[@]}" -c:a mp2 -b:a 32k "$out/audio.mkv"
ffmpeg "${quiet[@]}" -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=1" \
  -f lavfi -i "color=red:s=16x16:d=0.04" -map 0:a -map 1:v "${same[@]}" -c:a aac -b:a 16k -c:v mjpeg -frames:v 1 \
  -disposition:v:0 attached_pic "$out/cover.mp4"

printf 'Not a film at all, only text\nin a file named like one.\n' >"$out/text.mkv"

size=$(stat -c %s "$out/r25.mp4")
moov=$(grep -obUaP 'moov' "$out/r25.mp4" | head -n 1 | cut -d: -f1)
((moov > 8 && moov < size)) || { echo "no moov at the end of r25.mp4" >&2; exit 1; }
head -c "$((moov - 4))" "$out/r25.mp4" >"$out/truncated.mp4"
head -c "$(($(stat -c %s "$out/r25.mkv") * 4 / 5))" "$out/r25.mkv" >"$out/truncated.mkv"

cat >"$out/playlist.avi" <<'PLAYLIST'
#EXTM3U
#EXT-X-VERSION:3
#EXT-X-TARGETDURATION:1
#EXTINF:1.0,
r25.mkv
#EXTINF:1.0,
file:///etc/hostname
#EXT-X-ENDLIST
PLAYLIST
cat >"$out/concat.avi" <<'CONCAT'
ffconcat version 1.0
file 'r25.mkv'
file '/etc/hostname'
CONCAT

ls -l "$out"
