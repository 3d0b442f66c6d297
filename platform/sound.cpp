// Sound: WAV effects loaded into memory (converted to the device's format by SDL2_mixer's
// loader) and Ogg Vorbis music read whole and checked page by page when it is loaded, then
// decoded by libvorbisfile as it plays, all mixed together in SDL2_mixer's music hook, whose sum
// bends softly towards full scale instead of clipping. Without an audio device (headless, or
// none found) handles are still given for files that exist, so the game behaves the same, only
// silently; the headless backend keeps a log of what would have been heard.
// SDL2_mixer and libvorbisfile are opened when an audio device is opened, not linked: the
// mixer's decoders bring a dozen libraries of their own (MIDI synthesiser, JACK, tracker
// modules) that a silent program, the headless driver or the tests, would otherwise map and
// start for nothing.
#include <SDL2/SDL_mixer.h>
#include <pthread.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/sdl_libraries.h"

namespace {

// The SDL2_mixer and libvorbisfile functions used here, under their names less the prefix
// (sdl2_mixer.OpenAudio is Mix_OpenAudio, vorbisfile.open_callbacks is ov_open_callbacks).
#define ZORVA_MIXER_FUNCTIONS(X)                                                                  \
  X(OpenAudio) X(QuerySpec) X(CloseAudio) X(HookMusic) X(FreeChunk) X(LoadWAV_RW)
#define ZORVA_VORBISFILE_FUNCTIONS(X) X(open_callbacks) X(info) X(read) X(pcm_seek) X(clear)

struct MixerLibrary {
#define ZORVA_MIXER_MEMBER(name) ZORVA_LIBRARY_MEMBER(Mix_, name)
  ZORVA_MIXER_FUNCTIONS(ZORVA_MIXER_MEMBER)
#undef ZORVA_MIXER_MEMBER
};
struct VorbisfileLibrary {
#define ZORVA_VORBISFILE_MEMBER(name) ZORVA_LIBRARY_MEMBER(ov_, name)
  ZORVA_VORBISFILE_FUNCTIONS(ZORVA_VORBISFILE_MEMBER)
#undef ZORVA_VORBISFILE_MEMBER
};
MixerLibrary sdl2_mixer;
VorbisfileLibrary vorbisfile;

// Opens SDL2_mixer and libvorbisfile on first use and keeps them for the rest of the run; false
// (logged once) when a library or one of its functions is missing.
bool mixer_load() {
  return load_once("libSDL2_mixer-2.0.so.0", sdl2_mixer, [](MixerLibrary& t, auto find) {
#define ZORVA_FIND(name) find(t.name, "Mix_" #name);
           ZORVA_MIXER_FUNCTIONS(ZORVA_FIND)
#undef ZORVA_FIND
         }) &&
         load_once("libvorbisfile.so.3", vorbisfile, [](VorbisfileLibrary& t, auto find) {
#define ZORVA_FIND(name) find(t.name, "ov_" #name);
           ZORVA_VORBISFILE_FUNCTIONS(ZORVA_FIND)
#undef ZORVA_FIND
         });
}

// A track's bytes, which libvorbisfile reads through the callbacks below.
struct Track {
  std::vector<uint8_t> bytes;
  size_t at = 0;
};

struct Sound {
  bool live = false;
  bool music = false;
  Mix_Chunk* chunk = nullptr;       // effects
  OggVorbis_File* ogg = nullptr;    // music, decoded while it plays
  Track* track = nullptr;           // music: what ogg reads
  SDL_AudioStream* stream = nullptr;
  bool playing = false;             // without a device: a looping sound until it is stopped
  bool loop = false;
  size_t effect_at = 0;             // effects: samples of the chunk already mixed
  bool decoded_to_end = false;
  bool sounded = false;             // music: samples came since the last start or rewind
  int holes = 0;                    // music: damaged pages read in a row
  bool damage_logged = false;       // music: its damage was written to the log
  std::string path;
};

std::vector<Sound> sounds;          // handle h lives at sounds[h - 1]
bool device_open = false;
int device_rate = 44100, device_channels = 2;
Uint16 device_format = AUDIO_S16SYS;
SDL_mutex* music_lock = nullptr;   // the sound list and what plays, against the mixer's thread
int load_mode = SOUND_LOAD_MEMORY;

Sound* sound_get(int handle) {
  if (handle <= 0 || handle > static_cast<int>(sounds.size())) return nullptr;
  Sound& s = sounds[static_cast<size_t>(handle - 1)];
  return s.live ? &s : nullptr;
}

void log_op(const std::string& line) {
  if (kit_is_headless()) headless_sound_log_add(line);
}

uint32_t le(const uint8_t* b, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

// The bytes of a WAV of the kind the effects are: PCM, one or two channels of 8 or 16 bits,
// 8,000 to 48,000 samples a second; false for anything else. SDL_mixer converts an effect to the
// device's format whole as it loads it, so a damaged header would be trusted there: a rate of
// 1 Hz, say, turns every sample into 44,100 and a few kilobytes into hundreds of megabytes and
// many seconds. Such a file, and anything else that is not such a WAV, is refused before it is
// decoded. SDL also sets aside the whole length a data chunk declares before it reads what the
// file holds (up to 4 GB for a few damaged bytes) and keeps only what it read; the length is cut
// to what follows in the file, so the effect is the same and nothing more is set aside.
// The WAV's bytes have been read whole (see read_sound); they are checked, and the data chunk's
// length cut, in place.
bool wav_effect_bytes(std::vector<uint8_t>* bytes) {
  uint8_t* b = bytes->data();
  const size_t size = bytes->size();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return false;
  // The chunks in turn up to "fmt ", which must lie in the first 512 bytes.
  const size_t n = size < 512 ? size : 512;
  bool sound = false;
  size_t at = 12;
  for (; at + 8 <= n; at += 8 + static_cast<size_t>(le(b + at + 4, 4)) + (le(b + at + 4, 4) & 1)) {
    if (std::memcmp(b + at, "fmt ", 4) != 0) continue;
    if (le(b + at + 4, 4) < 16 || at + 8 + 16 > n) return false;
    const uint8_t* fmt = b + at + 8;
    const uint32_t format = le(fmt, 2), channels = le(fmt + 2, 2), rate = le(fmt + 4, 4), bits = le(fmt + 14, 2);
    sound = format == 1 && (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= 8000 &&
            rate <= 48000;
    break;
  }
  if (!sound) return false;
  // The first data chunk, which is the one SDL reads.
  for (; at + 8 <= size; at += 8 + static_cast<size_t>(le(b + at + 4, 4)) + (le(b + at + 4, 4) & 1)) {
    if (std::memcmp(b + at, "data", 4) != 0) continue;
    const size_t held = size - (at + 8);
    if (le(b + at + 4, 4) > held) {
      for (int i = 0; i < 4; ++i) b[at + 4 + i] = static_cast<uint8_t>(held >> (8 * i));
    }
    break;
  }
  return true;
}

// No sound comes near this (over twenty minutes of 48,000 Hz stereo for an effect).
constexpr size_t MAX_SOUND_BYTES = size_t{256} << 20;

// Reads the whole file from an open descriptor; false on a read error or past MAX_SOUND_BYTES.
bool read_sound(int fd, std::vector<uint8_t>* bytes) {
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes->insert(bytes->end(), buffer, buffer + n);
    if (bytes->size() > MAX_SOUND_BYTES) return false;
  }
}

// Ogg's page checksum (CRC-32 with the generator 0x04C11DB7, most significant bit first, from 0)
// carried on over n more bytes.
uint32_t ogg_checksum(uint32_t crc, const uint8_t* b, size_t n) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? r << 1 ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  for (size_t i = 0; i < n; ++i) crc = crc << 8 ^ table[(crc >> 24 ^ b[i]) & 0xFF];
  return crc;
}

// What is wrong with a track's bytes, or null when they are one whole logical stream of
// well-formed pages laid end to end, as the game's tracks are: each page with its capture
// pattern, version 0, known flags, a lacing table and body inside the file and a matching
// checksum; one serial number; sequence numbers from 0 without a gap; the stream's start mark on
// the first page only and its end mark on the last only; a page marked as continuing a packet
// exactly when the page before left one open, and no packet left open at the end. libogg's own
// checks let through pages that are whole but out of order, repeated or of another stream, and
// some of those drive its stream layer into reading outside its buffers; so nothing reaches it
// unless the whole track passes here.
const char* ogg_track_damage(const std::vector<uint8_t>& bytes) {
  const size_t size = bytes.size();
  if (size == 0) return "empty";
  uint32_t serial = 0, sequence = 0;
  bool packet_open = false;
  for (size_t at = 0; at < size;) {
    const uint8_t* p = bytes.data() + at;
    const size_t left = size - at;
    if (left < 27 || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return "no page where one should begin";
    const uint8_t flags = p[5];
    const size_t segments = p[26];
    if (left < 27 + segments) return "a page cut short";
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += p[27 + i];
    const size_t length = 27 + segments + body;
    if (left < length) return "a page's lacing claims more than the file holds";
    uint8_t header[27];
    std::memcpy(header, p, sizeof header);
    std::memset(header + 22, 0, 4);
    // The checksum is taken with its own four bytes as zeros.
    const uint32_t crc = ogg_checksum(ogg_checksum(0, header, sizeof header), p + 27, length - 27);
    if (crc != le(p + 22, 4)) return "a page's checksum does not match";
    const bool first = at == 0, last = at + length == size;
    if ((flags & ~7u) != 0) return "unknown page flags";
    if (((flags & 2) != 0) != first) return "the stream's start mark is not on the first page alone";
    if (((flags & 4) != 0) != last) return "the stream's end mark is not on the last page alone";
    if (((flags & 1) != 0) != packet_open) return "a page does not follow on from the one before";
    if (first) serial = le(p + 14, 4);
    else if (le(p + 14, 4) != serial) return "a page of another stream";
    if (le(p + 18, 4) != sequence++) return "pages missing, repeated or out of order";
    if (segments > 0) packet_open = p[27 + segments - 1] == 255;
    at += length;
  }
  if (packet_open) return "the last packet is cut short";
  return nullptr;
}

// libvorbisfile's reader of a track held in memory.
size_t track_read(void* out, size_t size, size_t count, void* source) {
  Track& t = *static_cast<Track*>(source);
  if (size == 0) return 0;
  const size_t items = std::min(count, (t.bytes.size() - t.at) / size);
  std::memcpy(out, t.bytes.data() + t.at, items * size);
  t.at += items * size;
  return items;
}

int track_seek(void* source, ogg_int64_t offset, int whence) {
  Track& t = *static_cast<Track*>(source);
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(t.at)
                                                                        : static_cast<ogg_int64_t>(t.bytes.size());
  if (offset < -base || offset > static_cast<ogg_int64_t>(t.bytes.size()) - base) return -1;
  t.at = static_cast<size_t>(base + offset);
  return 0;
}

long track_tell(void* source) { return static_cast<long>(static_cast<Track*>(source)->at); }

// Damaged pages in a row after which a track counts as ended.
constexpr int MAX_HOLES = 64;

// Ends a track's decoding: what is in its converter still plays.
void music_ended(Sound& s, const char* damage) {
  if (damage != nullptr && !s.damage_logged) {
    s.damage_logged = true;
    kit_log("music %s: %s; treated as ended", s.path.c_str(), damage);
  }
  s.decoded_to_end = true;
  sdl2.AudioStreamFlush(s.stream);
}

// Decodes more of one music track into its converter; false once the track has ended: a
// one-shot track at its end, and any track that is damaged — a read error, a long run of
// damaged pages, or a loop that went round without a single sample (it would never fill the
// converter, and the mixer would wait for it for ever).
bool feed_music(Sound& s) {
  char pcm[4096];
  int section = 0;
  long n = vorbisfile.read(s.ogg, pcm, sizeof pcm, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
  if (n > 0) {
    sdl2.AudioStreamPut(s.stream, pcm, static_cast<int>(n));
    s.sounded = true;
    s.holes = 0;
    return true;
  }
  if (n == OV_HOLE && ++s.holes < MAX_HOLES) return true;  // a damaged page: skip it and read on
  if (n == OV_HOLE) {
    music_ended(s, "too many damaged pages");
    return false;
  }
  if (n < 0) {
    music_ended(s, "cannot be decoded");
    return false;
  }
  if (!s.loop) {
    music_ended(s, nullptr);
    return false;
  }
  if (!s.sounded) {
    music_ended(s, "no samples in a whole loop");
    return false;
  }
  if (vorbisfile.pcm_seek(s.ogg, 0) != 0) {
    music_ended(s, "cannot go back to its start");
    return false;
  }
  s.sounded = false;
  return true;
}

// Adds what is left of a playing effect, up to `samples`, to the sum; false when it had none.
bool mix_effect(Sound& s, int32_t* sum, int samples) {
  const int16_t* pcm = reinterpret_cast<const int16_t*>(s.chunk->abuf);
  const size_t length = s.chunk->alen / 2;
  int i = 0;
  while (i < samples && length > 0) {
    if (s.effect_at >= length) {
      if (!s.loop) break;
      s.effect_at = 0;
    }
    const size_t n = std::min(static_cast<size_t>(samples - i), length - s.effect_at);
    for (size_t k = 0; k < n; ++k) sum[static_cast<size_t>(i) + k] += pcm[s.effect_at + k];
    i += static_cast<int>(n);
    s.effect_at += n;
  }
  if (!s.loop && s.effect_at >= length) s.playing = false;
  return i > 0;
}

// The sum of everything playing as a 16-bit sample. Up to half of full scale it passes as it is;
// above, it bends smoothly (tanh, the same slope at the bend) towards full scale without
// reaching it, so a few loud sounds at once come out a little compressed instead of clipped.
int16_t soft_saturate(int32_t sum) {
  constexpr int32_t BEND = 16384;
  constexpr double ROOM = 32767 - BEND;
  const int32_t magnitude = sum < 0 ? -sum : sum;
  if (magnitude <= BEND) return static_cast<int16_t>(sum);
  const int32_t bent = BEND + static_cast<int32_t>(ROOM * std::tanh((magnitude - BEND) / ROOM));
  return static_cast<int16_t>(sum < 0 ? -bent : bent);
}

// SDL2_mixer's music hook: it mixes every sound of the game.
void music_hook(void*, Uint8* out, int len) { sound_mix(out, len); }

void release(Sound& s) {
  if (s.chunk != nullptr) sdl2_mixer.FreeChunk(s.chunk);
  if (s.ogg != nullptr) {
    vorbisfile.clear(s.ogg);
    delete s.ogg;
  }
  delete s.track;
  if (s.stream != nullptr) sdl2.FreeAudioStream(s.stream);
  s = Sound{};
}

}  // namespace

// Every playing music track and effect, summed and softly saturated.
void sound_mix(uint8_t* out, int len) {
  std::memset(out, 0, static_cast<size_t>(len));
  if (music_lock == nullptr || sdl2.LockMutex(music_lock) != 0) return;  // no device was ever opened
  int samples = len / 2;
  // Buffers kept between calls: the audio thread should not allocate once playing. They are
  // never destroyed, as a program ending with the device still open (a tool, a test) would
  // otherwise free them under the mixer's thread.
  static std::vector<int32_t>& mix = *new std::vector<int32_t>;
  static std::vector<int16_t>& part = *new std::vector<int16_t>;
  mix.assign(static_cast<size_t>(samples), 0);
  part.resize(static_cast<size_t>(samples));
  bool any = false;
  for (Sound& s : sounds) {
    if (!s.live || !s.playing) continue;
    if (s.chunk != nullptr) {
      any = mix_effect(s, mix.data(), samples) || any;
      continue;
    }
    if (!s.music) continue;
    while (sdl2.AudioStreamAvailable(s.stream) < len && !s.decoded_to_end) feed_music(s);
    int got = sdl2.AudioStreamGet(s.stream, part.data(), len);
    if (got <= 0) {
      if (s.decoded_to_end) s.playing = false;
      continue;
    }
    any = true;
    for (int i = 0; i < got / 2; ++i) mix[static_cast<size_t>(i)] += part[static_cast<size_t>(i)];
  }
  // The sum is read under the lock too: a test or a fuzz target mixes beside the device's thread.
  if (any) {
    int16_t* o = reinterpret_cast<int16_t*>(out);
    for (int i = 0; i < samples; ++i) o[i] = soft_saturate(mix[static_cast<size_t>(i)]);
  }
  sdl2.UnlockMutex(music_lock);
}

namespace {

// Opens the audio device and starts the mixer on it; device_open says whether it worked.
void open_device() {
  if (!sdl2_load()) return;  // said by the loader
  if (sdl2.InitSubSystem(SDL_INIT_AUDIO) != 0) {
    kit_log("no audio: %s", sdl2.GetError());
    return;
  }
  if (!mixer_load()) {
    sdl2.QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  if (sdl2_mixer.OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    kit_log("no audio device: %s", sdl2.GetError());
    sdl2.QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  sdl2_mixer.QuerySpec(&frequency, &format, &channels);
  if (format != AUDIO_S16SYS) {
    kit_log("audio device format unsupported; sound off");
    sdl2_mixer.CloseAudio();
    sdl2.QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  device_rate = frequency;
  device_channels = channels;
  device_format = format;
  if (music_lock == nullptr) music_lock = sdl2.CreateMutex();
  sdl2_mixer.HookMusic(music_hook, nullptr);
  device_open = true;
}

// The opening of the device on a thread of its own (sound_startup_beside): still to come, under
// way on `opener`, or none (done, or never asked for). Only the thread that asked for it looks
// at `opening` and joins the opener; `opened` is the opener's last word, which that thread may
// read without waiting.
enum class Opening { NONE, TO_COME, UNDER_WAY };
Opening opening = Opening::NONE;
pthread_t opener;
std::atomic<bool> opened{false};

void* open_device_beside(void*) {
  open_device();
  opened.store(true, std::memory_order_release);
  return nullptr;
}

// Before any operation on sounds: the device is open, or known to be missing.
void device_settled() {
  if (opening == Opening::TO_COME) {
    opening = Opening::NONE;
    open_device();
  }
  sound_wait_for_opening();
}

}  // namespace

void sound_wait_for_opening() {
  if (opening != Opening::UNDER_WAY) return;
  pthread_join(opener, nullptr);
  opening = Opening::NONE;
}

bool sound_opening_under_way() {
  return opening == Opening::UNDER_WAY && !opened.load(std::memory_order_acquire);
}

void sound_startup(bool open) {
  sound_wait_for_opening();
  opening = Opening::NONE;
  device_open = false;
  if (open) open_device();
}

void sound_startup_beside() {
  sound_wait_for_opening();
  device_open = false;
  opening = Opening::TO_COME;
}

void sound_begin_opening() {
  if (opening != Opening::TO_COME) return;
  opened.store(false, std::memory_order_relaxed);
  if (pthread_create(&opener, nullptr, open_device_beside, nullptr) == 0) {
    opening = Opening::UNDER_WAY;
  } else {
    opening = Opening::NONE;
    open_device();  // no thread to be had: the device is opened here and now
  }
}

void sound_shutdown() {
  if (opening == Opening::TO_COME) opening = Opening::NONE;  // nothing to open only to close it
  sound_wait_for_opening();
  if (device_open) sdl2_mixer.HookMusic(nullptr, nullptr);
  for (Sound& s : sounds) release(s);
  sounds.clear();
  if (device_open) {
    sdl2_mixer.CloseAudio();
    sdl2.QuitSubSystem(SDL_INIT_AUDIO);
    device_open = false;
  }
}

int SetSoundLoadMode(int mode) {
  load_mode = mode;
  return 0;
}

int LoadSoundFile(const char* path) {
  device_settled();
  // Start-up looks at every sound file: without a device only the first four bytes are read.
  const int fd = path != nullptr ? kit_open_regular(path) : -1;
  char magic[4] = {};
  ssize_t got = -1;
  if (fd >= 0) {
    do got = read(fd, magic, sizeof magic);
    while (got < 0 && errno == EINTR);
  }
  if (got < 0) {
    kit_log("cannot open sound %s", path != nullptr ? path : "(null)");
    log_op(std::string("load ") + (path != nullptr ? path : "") + " -> -1");
    if (fd >= 0) close(fd);
    return -1;
  }
  const bool ogg = got == 4 && std::memcmp(magic, "OggS", 4) == 0;
  std::vector<uint8_t> bytes(magic, magic + got);
  const bool whole = !device_open || read_sound(fd, &bytes);
  close(fd);
  Sound s;
  s.live = true;
  s.music = ogg;
  s.path = path;
  if (device_open && ogg) {
    const char* damage = whole ? ogg_track_damage(bytes) : "cannot be read whole";
    if (damage != nullptr) {
      kit_log("music %s is damaged (%s): not played", path, damage);
      return -1;
    }
    s.track = new Track{std::move(bytes), 0};
    s.ogg = new OggVorbis_File;
    const ov_callbacks reader = {track_read, track_seek, nullptr, track_tell};
    if (vorbisfile.open_callbacks(s.track, s.ogg, nullptr, 0, reader) != 0) {
      delete s.ogg;
      delete s.track;
      kit_log("cannot decode Ogg Vorbis %s", path);
      return -1;
    }
    vorbis_info* info = vorbisfile.info(s.ogg, -1);
    s.stream = sdl2.NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels),
                                  static_cast<int>(info->rate), device_format,
                                  static_cast<Uint8>(device_channels), device_rate);
    if (s.stream == nullptr) {
      kit_log("cannot convert %s: %s", path, sdl2.GetError());
      release(s);
      return -1;
    }
  } else if (device_open) {
    if (!whole || !wav_effect_bytes(&bytes)) {
      kit_log("sound %s is damaged or not a WAV effect", path);
      return -1;
    }
    s.chunk = sdl2_mixer.LoadWAV_RW(sdl2.RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (s.chunk == nullptr) {
      kit_log("cannot load sound %s: %s", path, sdl2.GetError());
      return -1;
    }
  }
  // Reuse a released slot so handles stay small.
  int handle = 0;
  for (size_t i = 0; i < sounds.size(); ++i)
    if (!sounds[i].live) {
      handle = static_cast<int>(i) + 1;
      break;
    }
  if (device_open) sdl2.LockMutex(music_lock);
  if (handle == 0) {
    sounds.push_back(s);
    handle = static_cast<int>(sounds.size());
  } else {
    sounds[static_cast<size_t>(handle - 1)] = s;
  }
  if (device_open) sdl2.UnlockMutex(music_lock);
  log_op(std::string("load ") + path + " -> " + std::to_string(handle));
  return handle;
}

int PlaySoundHandle(int handle, int play_type, int from_top) {
  device_settled();
  Sound* s = sound_get(handle);
  if (s == nullptr) return -1;
  bool loop = play_type == PLAY_LOOP;
  log_op("play " + std::to_string(handle) + (loop ? " loop" : " once"));
  if (!device_open) {
    s->playing = loop;  // without a device a one-shot sound is over at once
    s->loop = loop;
    return 0;
  }
  if (s->music) {
    sdl2.LockMutex(music_lock);
    if (from_top || !s->playing) {
      vorbisfile.pcm_seek(s->ogg, 0);
      sdl2.AudioStreamClear(s->stream);
      s->decoded_to_end = false;
      s->sounded = false;
      s->holes = 0;
    }
    s->loop = loop;
    s->playing = true;
    sdl2.UnlockMutex(music_lock);
    return 0;
  }
  // An effect already playing goes on unless it is to start again from the top.
  sdl2.LockMutex(music_lock);
  if (from_top || !s->playing) {
    s->effect_at = 0;
    s->loop = loop;
    s->playing = true;
  }
  sdl2.UnlockMutex(music_lock);
  return 0;
}

int StopSoundHandle(int handle) {
  device_settled();
  Sound* s = sound_get(handle);
  if (s == nullptr) return -1;
  log_op("stop " + std::to_string(handle));
  if (!device_open) {
    s->playing = false;
    return 0;
  }
  sdl2.LockMutex(music_lock);
  s->playing = false;
  sdl2.UnlockMutex(music_lock);
  return 0;
}

int IsSoundPlaying(int handle) {
  device_settled();
  Sound* s = sound_get(handle);
  if (s == nullptr) return -1;
  return s->playing ? 1 : 0;
}
