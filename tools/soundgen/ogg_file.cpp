/*
 * Writes float samples to an Ogg Vorbis file and reads such a file back into memory, using
 * libvorbis, libogg and libvorbisfile. Encoding takes the samples through analysis blocks and
 * packets to pages, which WritePage puts in the file. The C library states have no destructors, so
 * they must be cleared by hand before a return or throw, while TFile closes the output. Failures
 * surface as exceptions that carry the path.
 */
#include "ogg_file.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "dsp.h"

namespace soundgen {

namespace {

struct TFileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using TFile = std::unique_ptr<FILE, TFileCloser>;

// "Botf": any fixed number does; a random one would make every build differ.
constexpr int StreamSerial = 0x426F7466;

bool WritePage(FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, page.header_len, f) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, f) == size_t(page.body_len);
}

}  // namespace

void WriteOgg(const std::string& path, const std::vector<float>& samples, int channels,
              float quality, const std::string& title) {
    TFile file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        throw std::runtime_error(path + ": cannot open for writing");
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, SampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error(path + ": the Vorbis encoder refused its settings");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ARTIST", "Botfield");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, StreamSerial);

    // A failed write only clears this flag: later pages are still drained but not written, so the
    // cleanup below runs before the throw.
    bool ok = true;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page page;
    // Flushing here closes the header pages, because Vorbis audio has to begin on a fresh page.
    while (ogg_stream_flush(&os, &page) != 0) {
        ok = ok && WritePage(file.get(), page);
    }

    const size_t frames = samples.size() / channels;
    const size_t chunk = 4096;
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // 10000 frames go in as 4096, 4096 and 1808; the next pass has n == 0, which tells the
        // encoder that the stream is over. Empty input gets there on the first pass.
        const size_t n = std::min(chunk, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) {
                    buffer[c][i] = samples[(done + i) * channels + c];
                }
            }
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    ok = ok && WritePage(file.get(), page);
                    if (ogg_page_eos(&page)) {
                        ended = true;
                    }
                }
            }
        }
        if (n == 0) {
            ended = true;
        }
    }
    while (ogg_stream_flush(&os, &page) != 0) {
        ok = ok && WritePage(file.get(), page);
    }

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // The closer drops the result of fclose, so buffered data is forced out here, while an error
    // can still be reported.
    if (std::fflush(file.get()) != 0 || !ok) {
        throw std::runtime_error(path + ": write failed");
    }
}

TDecoded ReadOgg(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        throw std::runtime_error(path + ": missing or not an Ogg Vorbis file");
    }
    TDecoded out;
    const vorbis_info* vi = ov_info(&vf, -1);
    out.rate = int(vi->rate);
    out.channels = vi->channels;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) {
            break;
        }
        // Any negative code counts as corruption, even a mere gap in the data, and vf is released
        // before the throw.
        if (n < 0) {
            ov_clear(&vf);
            throw std::runtime_error(path + ": corrupt Vorbis data");
        }
        for (long i = 0; i < n; ++i) {
            for (int c = 0; c < out.channels; ++c) {
                out.samples.push_back(pcm[c][i]);
            }
        }
    }
    ov_clear(&vf);
    return out;
}

}  // namespace soundgen
