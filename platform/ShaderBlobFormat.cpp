// The byte form of a translated shader inside a compiled-code blob:
//   "VSH" 1 (magic and format version), payload size, FNV-1a checksum of the payload, payload.
// The payload holds the stage, the GLSL text and the binding tables, every count and string
// length as a little-endian u32. Reading checks every length against the bytes left and
// every unit, binding and register against the binding model's ranges, so a damaged blob is
// rejected and never read past its end, nor makes the device index past its slot tables.
#include "platform/HlslTranslator.h"
#include "platform/d3d11.h"

#include <cstring>

namespace vellgl {
namespace {

constexpr uint8_t kMagic[4] = {'V', 'S', 'H', 1};
constexpr size_t kHeaderSize = 12;

// 32-bit FNV-1a: starts at the offset basis, then for each byte xors it in and multiplies by the
// FNV prime.
uint32_t Checksum(const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

// Builds the byte stream in memory. U32 writes little-endian, and Str writes a u32 length followed
// by the bytes with no terminator.
class Writer {
public:
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Bool(bool v) { bytes.push_back(v ? 1 : 0); }
    void Str(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> bytes;
};

// Reads fields in order from a span, refusing any read that would run past the bytes left.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), left(size) {}
    bool U32(uint32_t* v) {
        if (left < 4) return false;
        *v = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
             static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
        Skip(4);
        return true;
    }
    bool Bool(bool* v) {
        // Only 0 and 1 are accepted, so a byte written by Writer::Bool round-trips and anything
        // else marks damage.
        if (left < 1 || data[0] > 1) return false;
        *v = data[0] == 1;
        Skip(1);
        return true;
    }
    bool Str(std::string* s) {
        uint32_t size;
        // The length is checked against the bytes left before anything is copied.
        if (!U32(&size) || size > left) return false;
        s->assign(reinterpret_cast<const char*>(data), size);
        Skip(size);
        return true;
    }
    // A count of records each at least minBytes long; larger than what is left means damage.
    bool Count(uint32_t minBytes, uint32_t* count) {
        // Computed in 64 bits so a huge count cannot wrap the product; this caps each resize below
        // at what the remaining bytes could describe.
        return U32(count) && static_cast<uint64_t>(*count) * minBytes <= left;
    }
    bool AtEnd() const { return left == 0; }

private:
    void Skip(size_t n) {
        data += n;
        left -= n;
    }
    const uint8_t* data;
    size_t left;
};

bool ReadPayload(Reader* r, TranslatedShader* out) {
    uint32_t stage, count;
    if (!r->U32(&stage) || stage > static_cast<uint32_t>(ShaderStage::Pixel)) return false;
    out->stage = static_cast<ShaderStage>(stage);
    if (!r->Str(&out->glsl)) return false;

    // Minimum record sizes: an input is a string length plus two u32s and a bool, 4 + 4 + 4 + 1 =
    // 13. A sampler is 4 + 4 + 4 + 1 = 13. A block is 20 (name length, register, binding, size,
    // member count), and a member is 8.
    if (!r->Count(13, &count)) return false;
    out->inputs.resize(count);
    for (ShaderInput& in : out->inputs) {
        if (!r->Str(&in.semantic) || !r->U32(&in.semanticIndex) || !r->U32(&in.location) ||
            !r->Bool(&in.isUint))
            return false;
    }
    if (!r->Count(13, &count)) return false;
    out->samplers.resize(count);
    for (CombinedSampler& s : out->samplers) {
        if (!r->U32(&s.unit) || !r->U32(&s.textureRegister) || !r->U32(&s.samplerRegister) ||
            !r->Bool(&s.comparison))
            return false;
        // kNoSampler passes as it stands; any other sampler register must be a valid slot.
        if (s.unit >= kTextureUnits || s.textureRegister >= D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT ||
            (s.samplerRegister != kNoSampler && s.samplerRegister >= D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT))
            return false;
    }
    if (!r->Count(20, &count)) return false;
    out->blocks.resize(count);
    for (UniformBlock& b : out->blocks) {
        uint32_t members;
        if (!r->Str(&b.name) || !r->U32(&b.cbufferRegister) || !r->U32(&b.binding) ||
            !r->U32(&b.size) || !r->Count(8, &members))
            return false;
        if (b.cbufferRegister >= D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT || b.binding >= kUniformBindings)
            return false;
        b.members.resize(members);
        for (UniformBlockMember& m : b.members) {
            if (!r->Str(&m.name) || !r->U32(&m.offset)) return false;
        }
    }
    // Bytes left over after the last record count as damage.
    return r->AtEnd();
}

} // namespace

// Writes fields in exactly the order ReadPayload reads them, so a change to one needs the same
// change in the other. The payload is built first so that its size and checksum can head the blob.
std::vector<uint8_t> SerializeShader(const TranslatedShader& shader) {
    Writer payload;
    payload.U32(static_cast<uint32_t>(shader.stage));
    payload.Str(shader.glsl);
    payload.U32(static_cast<uint32_t>(shader.inputs.size()));
    for (const ShaderInput& in : shader.inputs) {
        payload.Str(in.semantic);
        payload.U32(in.semanticIndex);
        payload.U32(in.location);
        payload.Bool(in.isUint);
    }
    payload.U32(static_cast<uint32_t>(shader.samplers.size()));
    for (const CombinedSampler& s : shader.samplers) {
        payload.U32(s.unit);
        payload.U32(s.textureRegister);
        payload.U32(s.samplerRegister);
        payload.Bool(s.comparison);
    }
    payload.U32(static_cast<uint32_t>(shader.blocks.size()));
    for (const UniformBlock& b : shader.blocks) {
        payload.Str(b.name);
        payload.U32(b.cbufferRegister);
        payload.U32(b.binding);
        payload.U32(b.size);
        payload.U32(static_cast<uint32_t>(b.members.size()));
        for (const UniformBlockMember& m : b.members) {
            payload.Str(m.name);
            payload.U32(m.offset);
        }
    }

    Writer blob;
    blob.bytes.assign(kMagic, kMagic + 4);
    blob.U32(static_cast<uint32_t>(payload.bytes.size()));
    blob.U32(Checksum(payload.bytes.data(), payload.bytes.size()));
    blob.bytes.insert(blob.bytes.end(), payload.bytes.begin(), payload.bytes.end());
    return blob.bytes;
}

bool DeserializeShader(const void* data, size_t size, TranslatedShader* out) {
    if (!data || size < kHeaderSize) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (std::memcmp(bytes, kMagic, 4) != 0) return false;
    // The 8 header bytes after the magic hold the payload size and checksum; the size check above
    // guarantees both reads succeed.
    Reader header(bytes + 4, kHeaderSize - 4);
    uint32_t payloadSize = 0, checksum = 0;
    header.U32(&payloadSize);
    header.U32(&checksum);
    const uint8_t* payload = bytes + kHeaderSize;
    // The stated size must equal exactly the bytes after the header, so a cut or padded blob fails
    // before the checksum is computed.
    if (payloadSize != size - kHeaderSize || Checksum(payload, payloadSize) != checksum)
        return false;
    Reader reader(payload, payloadSize);
    // Parsed into a local so that *out changes only on full success.
    TranslatedShader shader;
    if (!ReadPayload(&reader, &shader)) return false;
    *out = std::move(shader);
    return true;
}

} // namespace vellgl
