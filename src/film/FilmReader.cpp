#include "film/FilmReader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

#include "model/FileAccess.h"
#include "model/Paths.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

namespace subtrak {

namespace {

using TClock = std::chrono::steady_clock;

// However damaged or endless the file, a reading ends after this.
constexpr auto TimeLimit = std::chrono::seconds(2);

// What FFmpeg may read to find the streams and their rates when the headers
// do not tell: every container of the list tells within far less, and a
// file that does not is given up on instead of read through.
constexpr std::int64_t ProbeBytes = 2 << 20;
constexpr std::int64_t AnalyzeMicroseconds = 3 * AV_TIME_BASE;
constexpr int BufferBytes = 64 << 10;

// The demuxers that may take a file, by their names (a demuxer answers to
// each name in its list, "mov,mp4,m4a,3gp,3g2,mj2" to "mp4"). The build
// compiles in no other, and this list holds even should one be added there.
constexpr const char* FilmFormats = "matroska,webm,mov,mp4,m4a,3gp,3g2,mj2,avi,asf,mpeg,mpegts,flv,ogg";

constexpr double MaxRate = 1000;

// No film runs a thousand hours: a longer duration is a damaged header.
constexpr std::int64_t MaxDuration = std::int64_t{1000} * 3600 * AV_TIME_BASE;

// A film's bytes, from a file or from memory, and when reading must stop.
class TInput {
public:
    virtual ~TInput() = default;
    // The count read into `into`, 0 at the end, -1 on failure.
    virtual int Read(std::uint8_t* into, int size) = 0;
    // The new position, or -1 when there is no such position.
    virtual std::int64_t Seek(std::int64_t offset, int whence) = 0;
    virtual std::int64_t Size() const = 0;

    bool TimeIsUp() const { return TClock::now() >= Deadline; }

private:
    TClock::time_point Deadline = TClock::now() + TimeLimit;
};

class TFileInput final : public TInput {
public:
    explicit TFileInput(const std::string& fileName) : Fd(OpenForReading(fileName))
    {
        if (Fd >= 0)
            Bytes = RegularFileSize(Fd);
    }
    ~TFileInput() override
    {
        if (Fd >= 0)
            CloseFile(Fd);
    }
    TFileInput(const TFileInput&) = delete;
    TFileInput& operator=(const TFileInput&) = delete;

    bool Opened() const { return Fd >= 0; }
    // Only a regular file is read: a FIFO or a device could block or never end.
    bool Regular() const { return Bytes >= 0; }

    int Read(std::uint8_t* into, int size) override
    {
        for (;;) {
            const std::ptrdiff_t count = ReadSome(Fd, reinterpret_cast<char*>(into), static_cast<std::size_t>(size));
            if (count >= 0)
                return static_cast<int>(count);
            if (errno != EINTR)
                return -1;
        }
    }
    std::int64_t Seek(std::int64_t offset, int whence) override { return SeekFile(Fd, offset, whence); }
    std::int64_t Size() const override { return Bytes; }

private:
    int Fd;
    std::int64_t Bytes = -1;
};

class TMemoryInput final : public TInput {
public:
    explicit TMemoryInput(std::string_view bytes) : Bytes(bytes) {}

    int Read(std::uint8_t* into, int size) override
    {
        const std::size_t count = std::min(static_cast<std::size_t>(size), Bytes.size() - At);
        std::copy_n(Bytes.data() + At, count, into);
        At += count;
        return static_cast<int>(count);
    }
    std::int64_t Seek(std::int64_t offset, int whence) override
    {
        const auto size = static_cast<std::int64_t>(Bytes.size());
        std::int64_t from = 0;
        if (whence == SEEK_CUR)
            from = static_cast<std::int64_t>(At);
        else if (whence == SEEK_END)
            from = size;
        // Compared before adding: a hostile offset must not overflow.
        if (offset < -from || offset > size - from)
            return -1;
        At = static_cast<std::size_t>(from + offset);
        return from + offset;
    }
    std::int64_t Size() const override { return static_cast<std::int64_t>(Bytes.size()); }

private:
    std::string_view Bytes;
    std::size_t At = 0;
};

// FFmpeg's callbacks on a TInput.
int ReadPacket(void* opaque, std::uint8_t* into, int size)
{
    TInput& input = *static_cast<TInput*>(opaque);
    if (input.TimeIsUp())
        return AVERROR_EXIT;
    const int count = input.Read(into, size);
    if (count < 0)
        return AVERROR(EIO);
    return count == 0 ? AVERROR_EOF : count;
}

std::int64_t SeekPacket(void* opaque, std::int64_t offset, int whence)
{
    TInput& input = *static_cast<TInput*>(opaque);
    if (whence & AVSEEK_SIZE)
        return input.Size();
    whence &= ~AVSEEK_FORCE;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return AVERROR(EINVAL);
    const std::int64_t at = input.Seek(offset, whence);
    return at < 0 ? AVERROR(EINVAL) : at;
}

int Interrupted(void* opaque)
{
    return static_cast<const TInput*>(opaque)->TimeIsUp() ? 1 : 0;
}

// Whatever a demuxer would open besides the film (a playlist's segments, a
// movie's external references) stays closed.
int RefuseToOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

struct TIoFree {
    void operator()(AVIOContext* io) const
    {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct TFormatFree {
    void operator()(AVFormatContext* format) const { avformat_free_context(format); }
};
struct TFormatClose {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};

// FFmpeg writes its complaints about damaged files to standard error; they
// are no business of a subtitle program's user.
void SilenceFfmpeg()
{
    static const bool silenced = [] {
        av_log_set_level(AV_LOG_QUIET);
        av_log_set_callback([](void*, int, const char*, va_list) {});
        return true;
    }();
    (void)silenced;
}

bool IsCoverArt(const AVStream& stream)
{
    return (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
}

// The film's video: FFmpeg's choice among the video streams, unless that is
// cover art, which containers keep as a video stream of one picture.
const AVStream* FilmStream(const AVFormatContext& format)
{
    const int best = av_find_best_stream(const_cast<AVFormatContext*>(&format), AVMEDIA_TYPE_VIDEO, -1, -1,
                                         nullptr, 0);
    if (best >= 0 && !IsCoverArt(*format.streams[best]))
        return format.streams[best];
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVStream& stream = *format.streams[i];
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !IsCoverArt(stream))
            return &stream;
    }
    return nullptr;
}

bool Usable(AVRational rate)
{
    return rate.num > 0 && rate.den > 0 && av_q2d(rate) <= MaxRate;
}

// Both rates known: the header (or the first packets) told everything.
bool BothRatesKnown(const AVStream* stream)
{
    return stream && Usable(stream->avg_frame_rate) && Usable(stream->r_frame_rate);
}

// The stream's average rate, else its base rate (the lowest rate at which
// all its time stamps fall on frames); variable when both are known and
// differ by more than 0.1 %.
std::optional<TFilmRate> RateOf(const AVStream& stream)
{
    const bool average = Usable(stream.avg_frame_rate);
    const bool base = Usable(stream.r_frame_rate);
    if (!average && !base)
        return std::nullopt;
    const AVRational chosen = average ? stream.avg_frame_rate : stream.r_frame_rate;
    TFilmRate rate;
    rate.Numerator = chosen.num;
    rate.Denominator = chosen.den;
    rate.Variable = average && base && std::fabs(av_q2d(stream.avg_frame_rate) / av_q2d(stream.r_frame_rate) - 1) > 0.001;
    return rate;
}

// The film's length: the container's, else its video stream's. A length
// that FFmpeg estimated from the file's size and bit rate (a transport
// stream read without its time stamps) is no length: a guess would warn
// about subtitles that fit.
std::optional<std::int64_t> DurationOf(const AVFormatContext& format, const AVStream& stream)
{
    if (format.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        return std::nullopt;
    std::int64_t duration = 0;
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        duration = format.duration;
    else if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0 && stream.time_base.num > 0 &&
             stream.time_base.den > 0)
        duration = av_rescale_q(stream.duration, stream.time_base, AV_TIME_BASE_Q);
    if (duration <= 0 || duration > MaxDuration)
        return std::nullopt;
    return duration;
}

TFilmReading ReadFrom(TInput& input, const std::string& name)
{
    SilenceFfmpeg();
    TFilmReading reading;
    reading.FilmName = NamePart(name);
    const auto failed = [&](const char* reason) {
        reading.Reason = input.TimeIsUp() ? "took too long" : reason;
        return reading;
    };

    auto* buffer = static_cast<unsigned char*>(av_malloc(BufferBytes));
    if (!buffer)
        throw std::bad_alloc();
    const std::unique_ptr<AVIOContext, TIoFree> io(
        avio_alloc_context(buffer, BufferBytes, 0, &input, ReadPacket, nullptr, SeekPacket));
    if (!io) {
        av_free(buffer);
        throw std::bad_alloc();
    }

    std::unique_ptr<AVFormatContext, TFormatFree> fresh(avformat_alloc_context());
    if (!fresh)
        throw std::bad_alloc();
    fresh->pb = io.get();
    fresh->interrupt_callback = {Interrupted, &input};
    fresh->io_open = RefuseToOpen;
    if (av_opt_set(fresh.get(), "format_whitelist", FilmFormats, 0) < 0 ||
        av_opt_set(fresh.get(), "protocol_whitelist", "file", 0) < 0 ||
        av_opt_set_int(fresh.get(), "probesize", ProbeBytes, 0) < 0 ||
        av_opt_set_int(fresh.get(), "analyzeduration", AnalyzeMicroseconds, 0) < 0)
        throw std::bad_alloc();

    // avformat_open_input takes the context over: it frees it when it fails
    // and hands it back open when it succeeds.
    AVFormatContext* opening = fresh.release();
    if (avformat_open_input(&opening, name.c_str(), nullptr, nullptr) < 0)
        return failed("not a film");
    const std::unique_ptr<AVFormatContext, TFormatClose> format(opening);

    const AVStream* stream = FilmStream(*format);
    if (!BothRatesKnown(stream)) {
        // Streams that only packets announce (MPEG program streams, FLV),
        // and rates that only time stamps tell, take a look at the first
        // packets. A failure there leaves what the header told.
        avformat_find_stream_info(format.get(), nullptr);
        stream = FilmStream(*format);
    }
    if (!stream)
        return failed("no video stream");
    reading.Rate = RateOf(*stream);
    reading.Duration = DurationOf(*format, *stream);
    if (!reading.Rate)
        return failed("no frame rate");
    return reading;
}

}  // namespace

TFilmReading TFfmpegFilmReader::ReadFilm(const std::string& fileName)
{
    TFileInput input(fileName);
    if (!input.Opened() || !input.Regular()) {
        TFilmReading reading;
        reading.FilmName = NamePart(fileName);
        reading.Reason = input.Opened() ? "not a film" : "cannot be opened";
        return reading;
    }
    return ReadFrom(input, fileName);
}

TFilmReading ReadFilmFromMemory(std::string_view bytes, const std::string& name)
{
    TMemoryInput input(bytes);
    return ReadFrom(input, name);
}

}  // namespace subtrak
