// The Direct3D 11 and DXGI calls the game makes, in their usual shape: device, immediate
// context, swap chain, resources, views, shaders and states. Implemented over OpenGL 4.5
// core; every object is reference counted and released with Release().
#pragma once
#include "platform/unknown.h"

// ---------------------------------------------------------------------------------------
// Result codes
// ---------------------------------------------------------------------------------------
#define DXGI_ERROR_INVALID_CALL ((HRESULT)0x887A0001)
// Like DXGI_ERROR_INVALID_CALL above it, each of these codes has the top bit set, so FAILED() is
// true for all of them. They differ only in the low word, which runs from 1 to 5.
#define DXGI_ERROR_NOT_FOUND ((HRESULT)0x887A0002)
#define DXGI_ERROR_MORE_DATA ((HRESULT)0x887A0003)
#define DXGI_ERROR_UNSUPPORTED ((HRESULT)0x887A0004)
#define DXGI_ERROR_DEVICE_REMOVED ((HRESULT)0x887A0005)

// Passed unchanged as the SDKVersion argument of D3D11CreateDevice.
#define D3D11_SDK_VERSION 7
// The largest finite float. As a sampler's MaxLOD it leaves the mip range unclamped from above.
#define D3D11_FLOAT32_MAX 3.402823466e+38f
// As an element's AlignedByteOffset it places the element right after the previous one in the same
// slot. For example, after a 12-byte DXGI_FORMAT_R32G32B32_FLOAT position at offset 0, the next
// element lands at offset 12.
#define D3D11_APPEND_ALIGNED_ELEMENT 0xffffffffu
// Every bit is set, so as OMSetBlendState's SampleMask it keeps all samples.
#define D3D11_DEFAULT_SAMPLE_MASK 0xffffffffu
// Slot limits: StartSlot plus the count passed to a matching Set call must stay within the limit.
// For example, vertex buffers use slots 0 to 31 and samplers use slots 0 to 15.
#define D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT 32
#define D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT 14
#define D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT 128
#define D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT 16
// Matches the eight entries of D3D11_BLEND_DESC::RenderTarget and bounds the NumViews argument of
// OMSetRenderTargets.
#define D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT 8
// Bounds the NumViewports argument of RSSetViewports.
#define D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE 16

// ---------------------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------------------
enum D3D_FEATURE_LEVEL {
    // The major version sits in bits 12 to 15 and the minor version in bits 8 to 11, so 0xa100 is
    // level 10.1. Because the values grow with the level, levels can be compared with < and >.
    D3D_FEATURE_LEVEL_9_1 = 0x9100,
    D3D_FEATURE_LEVEL_9_2 = 0x9200,
    D3D_FEATURE_LEVEL_9_3 = 0x9300,
    D3D_FEATURE_LEVEL_10_0 = 0xa000,
    D3D_FEATURE_LEVEL_10_1 = 0xa100,
    D3D_FEATURE_LEVEL_11_0 = 0xb000,
};

enum D3D_DRIVER_TYPE {
    D3D_DRIVER_TYPE_UNKNOWN = 0,
    D3D_DRIVER_TYPE_HARDWARE = 1,
    D3D_DRIVER_TYPE_REFERENCE = 2,
    D3D_DRIVER_TYPE_NULL = 3,
    D3D_DRIVER_TYPE_SOFTWARE = 4,
    D3D_DRIVER_TYPE_WARP = 5,
};

// These bits are OR'ed together into the Flags argument of D3D11CreateDevice.
enum D3D11_CREATE_DEVICE_FLAG {
    D3D11_CREATE_DEVICE_SINGLETHREADED = 0x1,
    D3D11_CREATE_DEVICE_DEBUG = 0x2,
    D3D11_CREATE_DEVICE_BGRA_SUPPORT = 0x20,
};

// The values are the standard DXGI numbers, so the list has gaps and must not be used to index an
// array. Bytes per pixel: 16 for R32G32B32A32, 12 for R32G32B32, 8 for R32G32, 4 for the
// four-channel 8-bit and single-channel 32-bit formats, and 2 for R16_UINT.
enum DXGI_FORMAT {
    DXGI_FORMAT_UNKNOWN = 0,
    DXGI_FORMAT_R32G32B32A32_FLOAT = 2,
    DXGI_FORMAT_R32G32B32A32_UINT = 3,
    DXGI_FORMAT_R32G32B32_FLOAT = 6,
    DXGI_FORMAT_R32G32B32_UINT = 7,
    DXGI_FORMAT_R32G32_FLOAT = 16,
    DXGI_FORMAT_R32G32_UINT = 17,
    DXGI_FORMAT_R8G8B8A8_UNORM = 28,
    DXGI_FORMAT_R8G8B8A8_UINT = 30,
    // A texture in this typeless format can be viewed as D32_FLOAT for depth testing and as
    // R32_FLOAT for sampling.
    DXGI_FORMAT_R32_TYPELESS = 39,
    DXGI_FORMAT_D32_FLOAT = 40,
    DXGI_FORMAT_R32_FLOAT = 41,
    DXGI_FORMAT_R32_UINT = 42,
    // Packs 24 bits of depth and 8 bits of stencil into 4 bytes per pixel.
    DXGI_FORMAT_D24_UNORM_S8_UINT = 45,
    DXGI_FORMAT_R16_UINT = 57,
    // The BC formats are block-compressed: each 4×4 block takes 8 bytes in BC1 and 16 bytes in BC2
    // and BC3. A 256×256 BC1 image therefore needs 64×64×8 = 32768 bytes.
    DXGI_FORMAT_BC1_UNORM = 71,
    DXGI_FORMAT_BC2_UNORM = 74,
    DXGI_FORMAT_BC3_UNORM = 77,
    DXGI_FORMAT_B8G8R8A8_UNORM = 87,
};

// Zero is UNSPECIFIED here and in DXGI_MODE_SCALING, so a zero-filled DXGI_MODE_DESC holds valid
// values in both fields.
enum DXGI_MODE_SCANLINE_ORDER {
    DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED = 0,
    DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE = 1,
    DXGI_MODE_SCANLINE_ORDER_UPPER_FIELD_FIRST = 2,
    DXGI_MODE_SCANLINE_ORDER_LOWER_FIELD_FIRST = 3,
};

enum DXGI_MODE_SCALING {
    DXGI_MODE_SCALING_UNSPECIFIED = 0,
    DXGI_MODE_SCALING_CENTERED = 1,
    DXGI_MODE_SCALING_STRETCHED = 2,
};

enum DXGI_SWAP_EFFECT {
    DXGI_SWAP_EFFECT_DISCARD = 0,
    DXGI_SWAP_EFFECT_SEQUENTIAL = 1,
};

// Bits of DXGI_SWAP_CHAIN_DESC::BufferUsage. A back buffer that is both drawn into and sampled
// carries 0x20 | 0x10 = 0x30.
typedef UINT DXGI_USAGE;
#define DXGI_USAGE_SHADER_INPUT 0x00000010u
#define DXGI_USAGE_RENDER_TARGET_OUTPUT 0x00000020u

// Flags for IDXGIOutput::GetDisplayModeList. They combine by OR, so 3 sets both.
#define DXGI_ENUM_MODES_INTERLACED 1u
#define DXGI_ENUM_MODES_SCALING 2u

// Flags for IDXGIFactory::MakeWindowAssociation, combined by OR; 7 sets all three.
#define DXGI_MWA_NO_WINDOW_CHANGES 1u
#define DXGI_MWA_NO_ALT_ENTER 2u
#define DXGI_MWA_NO_PRINT_SCREEN 4u

// DEFAULT is zero. DYNAMIC resources pair with D3D11_CPU_ACCESS_WRITE and are mapped with
// WRITE_DISCARD. STAGING resources pair with D3D11_CPU_ACCESS_READ: they act as CopyResource
// targets and are read back through Map.
enum D3D11_USAGE {
    D3D11_USAGE_DEFAULT = 0,
    D3D11_USAGE_IMMUTABLE = 1,
    D3D11_USAGE_DYNAMIC = 2,
    D3D11_USAGE_STAGING = 3,
};

// These bits combine by OR into BindFlags. A texture that is drawn into and later sampled uses
// 0x20 | 0x8 = 0x28.
enum D3D11_BIND_FLAG {
    D3D11_BIND_VERTEX_BUFFER = 0x1,
    D3D11_BIND_INDEX_BUFFER = 0x2,
    D3D11_BIND_CONSTANT_BUFFER = 0x4,
    D3D11_BIND_SHADER_RESOURCE = 0x8,
    D3D11_BIND_RENDER_TARGET = 0x20,
    D3D11_BIND_DEPTH_STENCIL = 0x40,
};

// These flags sit at bits 16 and 17, apart from every bind bit. They belong in CPUAccessFlags, not
// BindFlags.
enum D3D11_CPU_ACCESS_FLAG {
    D3D11_CPU_ACCESS_WRITE = 0x10000,
    D3D11_CPU_ACCESS_READ = 0x20000,
};

enum D3D11_RESOURCE_MISC_FLAG {
    D3D11_RESOURCE_MISC_GENERATE_MIPS = 0x1,
};

// GetType reports one of these values, so a caller holding an ID3D11Resource can tell a buffer (1)
// from a 2-D texture (3) before casting.
enum D3D11_RESOURCE_DIMENSION {
    D3D11_RESOURCE_DIMENSION_UNKNOWN = 0,
    D3D11_RESOURCE_DIMENSION_BUFFER = 1,
    D3D11_RESOURCE_DIMENSION_TEXTURE1D = 2,
    D3D11_RESOURCE_DIMENSION_TEXTURE2D = 3,
    D3D11_RESOURCE_DIMENSION_TEXTURE3D = 4,
};

// READ_WRITE equals READ | WRITE numerically. WRITE_DISCARD and WRITE_NO_OVERWRITE are separate
// values, not bits, so map types must be compared whole.
enum D3D11_MAP {
    D3D11_MAP_READ = 1,
    D3D11_MAP_WRITE = 2,
    D3D11_MAP_READ_WRITE = 3,
    D3D11_MAP_WRITE_DISCARD = 4,
    D3D11_MAP_WRITE_NO_OVERWRITE = 5,
};

enum D3D11_SRV_DIMENSION {
    D3D11_SRV_DIMENSION_UNKNOWN = 0,
    D3D11_SRV_DIMENSION_BUFFER = 1,
    D3D11_SRV_DIMENSION_TEXTURE1D = 2,
    D3D11_SRV_DIMENSION_TEXTURE1DARRAY = 3,
    D3D11_SRV_DIMENSION_TEXTURE2D = 4,
    D3D11_SRV_DIMENSION_TEXTURE2DARRAY = 5,
    D3D11_SRV_DIMENSION_TEXTURE2DMS = 6,
};

enum D3D11_RTV_DIMENSION {
    D3D11_RTV_DIMENSION_UNKNOWN = 0,
    D3D11_RTV_DIMENSION_BUFFER = 1,
    D3D11_RTV_DIMENSION_TEXTURE1D = 2,
    D3D11_RTV_DIMENSION_TEXTURE1DARRAY = 3,
    D3D11_RTV_DIMENSION_TEXTURE2D = 4,
    D3D11_RTV_DIMENSION_TEXTURE2DARRAY = 5,
    D3D11_RTV_DIMENSION_TEXTURE2DMS = 6,
};

// These values are numbered differently from the SRV and RTV dimensions. With no BUFFER entry,
// TEXTURE2D is 3 here but 4 in those enums, so values must not be carried across from them.
enum D3D11_DSV_DIMENSION {
    D3D11_DSV_DIMENSION_UNKNOWN = 0,
    D3D11_DSV_DIMENSION_TEXTURE1D = 1,
    D3D11_DSV_DIMENSION_TEXTURE1DARRAY = 2,
    D3D11_DSV_DIMENSION_TEXTURE2D = 3,
    D3D11_DSV_DIMENSION_TEXTURE2DARRAY = 4,
    D3D11_DSV_DIMENSION_TEXTURE2DMS = 5,
};

enum D3D11_INPUT_CLASSIFICATION {
    D3D11_INPUT_PER_VERTEX_DATA = 0,
    D3D11_INPUT_PER_INSTANCE_DATA = 1,
};

// From 6 vertices, a TRIANGLELIST makes 2 triangles and a TRIANGLESTRIP makes 4. Likewise, a
// LINELIST makes 3 lines and a LINESTRIP makes 5.
enum D3D11_PRIMITIVE_TOPOLOGY {
    D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED = 0,
    D3D11_PRIMITIVE_TOPOLOGY_POINTLIST = 1,
    D3D11_PRIMITIVE_TOPOLOGY_LINELIST = 2,
    D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP = 3,
    D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST = 4,
    D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP = 5,
};

// No value is 0, and 12 and 13 are skipped. The same holds for no zero in BLEND_OP, FILL_MODE,
// CULL_MODE, TEXTURE_ADDRESS_MODE, COMPARISON_FUNC and STENCIL_OP. A zero-filled descriptor
// therefore holds no valid value in those fields, and each one used must be set.
enum D3D11_BLEND {
    D3D11_BLEND_ZERO = 1,
    D3D11_BLEND_ONE = 2,
    D3D11_BLEND_SRC_COLOR = 3,
    D3D11_BLEND_INV_SRC_COLOR = 4,
    D3D11_BLEND_SRC_ALPHA = 5,
    D3D11_BLEND_INV_SRC_ALPHA = 6,
    D3D11_BLEND_DEST_ALPHA = 7,
    D3D11_BLEND_INV_DEST_ALPHA = 8,
    D3D11_BLEND_DEST_COLOR = 9,
    D3D11_BLEND_INV_DEST_COLOR = 10,
    D3D11_BLEND_SRC_ALPHA_SAT = 11,
    // BLEND_FACTOR takes its value from the BlendFactor array passed to OMSetBlendState.
    D3D11_BLEND_BLEND_FACTOR = 14,
    D3D11_BLEND_INV_BLEND_FACTOR = 15,
};

enum D3D11_BLEND_OP {
    D3D11_BLEND_OP_ADD = 1,
    D3D11_BLEND_OP_SUBTRACT = 2,
    D3D11_BLEND_OP_REV_SUBTRACT = 3,
    D3D11_BLEND_OP_MIN = 4,
    D3D11_BLEND_OP_MAX = 5,
};

// ALL is the four channel bits OR'ed together: 1 + 2 + 4 + 8 = 15. A mask of 7 writes the colour
// channels and leaves alpha untouched.
enum D3D11_COLOR_WRITE_ENABLE {
    D3D11_COLOR_WRITE_ENABLE_RED = 1,
    D3D11_COLOR_WRITE_ENABLE_GREEN = 2,
    D3D11_COLOR_WRITE_ENABLE_BLUE = 4,
    D3D11_COLOR_WRITE_ENABLE_ALPHA = 8,
    D3D11_COLOR_WRITE_ENABLE_ALL = 15,
};

enum D3D11_FILL_MODE {
    D3D11_FILL_WIREFRAME = 2,
    D3D11_FILL_SOLID = 3,
};

enum D3D11_CULL_MODE {
    D3D11_CULL_NONE = 1,
    D3D11_CULL_FRONT = 2,
    D3D11_CULL_BACK = 3,
};

// Filter bits: 0x01 mip linear, 0x04 magnification linear, 0x10 minification linear,
// 0x40 anisotropic, 0x80 comparison.
enum D3D11_FILTER {
    D3D11_FILTER_MIN_MAG_MIP_POINT = 0x00,
    D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR = 0x01,
    D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT = 0x04,
    D3D11_FILTER_MIN_POINT_MAG_MIP_LINEAR = 0x05,
    D3D11_FILTER_MIN_LINEAR_MAG_MIP_POINT = 0x10,
    D3D11_FILTER_MIN_LINEAR_MAG_POINT_MIP_LINEAR = 0x11,
    D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT = 0x14,
    D3D11_FILTER_MIN_MAG_MIP_LINEAR = 0x15,
    // Worked against the bit list above: 0x55 is 0x40 plus the three linear bits 0x15, and 0x95 is
    // 0x80 | 0x10 | 0x04 | 0x01, a comparison filter with all three stages linear.
    D3D11_FILTER_ANISOTROPIC = 0x55,
    // With the comparison bit 0x80 set, the sampler tests the texel against
    // D3D11_SAMPLER_DESC::ComparisonFunc instead of returning it directly.
    D3D11_FILTER_COMPARISON_MIN_MAG_MIP_POINT = 0x80,
    D3D11_FILTER_COMPARISON_MIN_MAG_LINEAR_MIP_POINT = 0x94,
    D3D11_FILTER_COMPARISON_MIN_MAG_MIP_LINEAR = 0x95,
    D3D11_FILTER_COMPARISON_ANISOTROPIC = 0xd5,
};

// BORDER returns D3D11_SAMPLER_DESC::BorderColor for coordinates outside the range 0 to 1.
enum D3D11_TEXTURE_ADDRESS_MODE {
    D3D11_TEXTURE_ADDRESS_WRAP = 1,
    D3D11_TEXTURE_ADDRESS_MIRROR = 2,
    D3D11_TEXTURE_ADDRESS_CLAMP = 3,
    D3D11_TEXTURE_ADDRESS_BORDER = 4,
    D3D11_TEXTURE_ADDRESS_MIRROR_ONCE = 5,
};

enum D3D11_COMPARISON_FUNC {
    D3D11_COMPARISON_NEVER = 1,
    D3D11_COMPARISON_LESS = 2,
    D3D11_COMPARISON_EQUAL = 3,
    D3D11_COMPARISON_LESS_EQUAL = 4,
    D3D11_COMPARISON_GREATER = 5,
    D3D11_COMPARISON_NOT_EQUAL = 6,
    D3D11_COMPARISON_GREATER_EQUAL = 7,
    D3D11_COMPARISON_ALWAYS = 8,
};

// ZERO stops depth writes, while DepthEnable can still keep the depth test on.
enum D3D11_DEPTH_WRITE_MASK {
    D3D11_DEPTH_WRITE_MASK_ZERO = 0,
    D3D11_DEPTH_WRITE_MASK_ALL = 1,
};

// The _SAT operations stop at the ends of the stencil range, which is 0 and 255 for 8-bit stencil.
// INCR and DECR wrap instead, so 255 + 1 gives 0.
enum D3D11_STENCIL_OP {
    D3D11_STENCIL_OP_KEEP = 1,
    D3D11_STENCIL_OP_ZERO = 2,
    D3D11_STENCIL_OP_REPLACE = 3,
    D3D11_STENCIL_OP_INCR_SAT = 4,
    D3D11_STENCIL_OP_DECR_SAT = 5,
    D3D11_STENCIL_OP_INVERT = 6,
    D3D11_STENCIL_OP_INCR = 7,
    D3D11_STENCIL_OP_DECR = 8,
};

// OR both flags together (0x3) to clear depth and stencil in one ClearDepthStencilView call.
enum D3D11_CLEAR_FLAG {
    D3D11_CLEAR_DEPTH = 0x1,
    D3D11_CLEAR_STENCIL = 0x2,
};

// ---------------------------------------------------------------------------------------
// Descriptor structures
// ---------------------------------------------------------------------------------------
struct DXGI_RATIONAL {
    // A rate written as a fraction: 60 Hz is 60/1, and 59.94 Hz is 60000/1001.
    UINT Numerator;
    UINT Denominator;
};

struct DXGI_MODE_DESC {
    UINT Width;
    UINT Height;
    DXGI_RATIONAL RefreshRate;
    DXGI_FORMAT Format;
    DXGI_MODE_SCANLINE_ORDER ScanlineOrdering;
    DXGI_MODE_SCALING Scaling;
};

struct DXGI_SAMPLE_DESC {
    // A Count of 1 with Quality 0 means one sample per pixel, with no multisampling. Quality must
    // be below the level count that CheckMultisampleQualityLevels reports for that Count.
    UINT Count;
    UINT Quality;
};

struct DXGI_SWAP_CHAIN_DESC {
    DXGI_MODE_DESC BufferDesc;
    DXGI_SAMPLE_DESC SampleDesc;
    DXGI_USAGE BufferUsage;
    UINT BufferCount;
    HWND OutputWindow;
    BOOL Windowed;
    DXGI_SWAP_EFFECT SwapEffect;
    UINT Flags;
};

struct D3D11_BUFFER_DESC {
    // ByteWidth is the size of the whole buffer in bytes. For constant buffers Direct3D 11
    // requires a multiple of 16, so three float4 rows take 48 bytes.
    UINT ByteWidth;
    D3D11_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
    UINT StructureByteStride;
};

// SysMemPitch is the number of bytes per row: 1024 for a 256-pixel-wide R8G8B8A8 row, or 512 for
// one row of 4×4 blocks in a 256-wide BC1 image (64 blocks × 8 bytes). SysMemSlicePitch matters
// only for 3-D data.
struct D3D11_SUBRESOURCE_DATA {
    const void* pSysMem;
    UINT SysMemPitch;
    UINT SysMemSlicePitch;
};

// RowPitch can exceed width × bytes per pixel, so copies through pData should go row by row,
// stepping by RowPitch each time.
struct D3D11_MAPPED_SUBRESOURCE {
    void* pData;
    UINT RowPitch;
    UINT DepthPitch;
};

struct D3D11_TEXTURE2D_DESC {
    UINT Width;
    UINT Height;
    // In Direct3D 11, a MipLevels of 0 asks for the full chain. A 256×256 texture has 9 levels:
    // 256, 128, 64, 32, 16, 8, 4, 2 and 1.
    UINT MipLevels;
    UINT ArraySize;
    DXGI_FORMAT Format;
    DXGI_SAMPLE_DESC SampleDesc;
    D3D11_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
};

struct D3D11_TEX2D_SRV {
    UINT MostDetailedMip;
    UINT MipLevels;
};

struct D3D11_SHADER_RESOURCE_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D11_SRV_DIMENSION ViewDimension;
    // This union has only a Texture2D member, which is read when ViewDimension is
    // D3D11_SRV_DIMENSION_TEXTURE2D. It picks a range of mips starting at MostDetailedMip.
    union {
        D3D11_TEX2D_SRV Texture2D;
    };
};

struct D3D11_TEX2D_RTV {
    UINT MipSlice;
};

struct D3D11_RENDER_TARGET_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D11_RTV_DIMENSION ViewDimension;
    // MipSlice picks the one mip level drawn into; 0 is the full-size level.
    union {
        D3D11_TEX2D_RTV Texture2D;
    };
};

struct D3D11_TEX2D_DSV {
    UINT MipSlice;
};

struct D3D11_DEPTH_STENCIL_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D11_DSV_DIMENSION ViewDimension;
    UINT Flags;
    union {
        D3D11_TEX2D_DSV Texture2D;
    };
};

// SemanticName and SemanticIndex match the vertex shader's inputs, so "TEXCOORD" with index 1
// means TEXCOORD1. InputSlot picks the vertex buffer. InstanceDataStepRate must be 0 for
// per-vertex data.
struct D3D11_INPUT_ELEMENT_DESC {
    LPCSTR SemanticName;
    UINT SemanticIndex;
    DXGI_FORMAT Format;
    UINT InputSlot;
    UINT AlignedByteOffset;
    D3D11_INPUT_CLASSIFICATION InputSlotClass;
    UINT InstanceDataStepRate;
};

// Position and size are in pixels of the bound render target. MinDepth and MaxDepth lie between 0
// and 1 and are usually exactly 0 and 1.
struct D3D11_VIEWPORT {
    FLOAT TopLeftX;
    FLOAT TopLeftY;
    FLOAT Width;
    FLOAT Height;
    FLOAT MinDepth;
    FLOAT MaxDepth;
};

struct D3D11_RENDER_TARGET_BLEND_DESC {
    BOOL BlendEnable;
    D3D11_BLEND SrcBlend;
    D3D11_BLEND DestBlend;
    D3D11_BLEND_OP BlendOp;
    D3D11_BLEND SrcBlendAlpha;
    D3D11_BLEND DestBlendAlpha;
    D3D11_BLEND_OP BlendOpAlpha;
    UINT8 RenderTargetWriteMask;
};

struct D3D11_BLEND_DESC {
    BOOL AlphaToCoverageEnable;
    BOOL IndependentBlendEnable;
    // There is one entry per render target. With IndependentBlendEnable false, Direct3D 11 applies
    // RenderTarget[0] to all of them.
    D3D11_RENDER_TARGET_BLEND_DESC RenderTarget[8];
};

struct D3D11_RASTERIZER_DESC {
    D3D11_FILL_MODE FillMode;
    D3D11_CULL_MODE CullMode;
    BOOL FrontCounterClockwise;
    // DepthBias is added in depth-buffer units, and DepthBiasClamp caps the total bias; a clamp of
    // 0 applies no cap.
    INT DepthBias;
    FLOAT DepthBiasClamp;
    FLOAT SlopeScaledDepthBias;
    BOOL DepthClipEnable;
    BOOL ScissorEnable;
    BOOL MultisampleEnable;
    BOOL AntialiasedLineEnable;
};

struct D3D11_SAMPLER_DESC {
    D3D11_FILTER Filter;
    D3D11_TEXTURE_ADDRESS_MODE AddressU;
    D3D11_TEXTURE_ADDRESS_MODE AddressV;
    D3D11_TEXTURE_ADDRESS_MODE AddressW;
    // MinLOD and MaxLOD clamp the mip level chosen; 0 and D3D11_FLOAT32_MAX leave every level
    // usable. MaxAnisotropy, from 1 to 16, counts only with the anisotropic filters.
    FLOAT MipLODBias;
    UINT MaxAnisotropy;
    D3D11_COMPARISON_FUNC ComparisonFunc;
    FLOAT BorderColor[4];
    FLOAT MinLOD;
    FLOAT MaxLOD;
};

struct D3D11_DEPTH_STENCILOP_DESC {
    D3D11_STENCIL_OP StencilFailOp;
    D3D11_STENCIL_OP StencilDepthFailOp;
    D3D11_STENCIL_OP StencilPassOp;
    D3D11_COMPARISON_FUNC StencilFunc;
};

struct D3D11_DEPTH_STENCIL_DESC {
    BOOL DepthEnable;
    D3D11_DEPTH_WRITE_MASK DepthWriteMask;
    D3D11_COMPARISON_FUNC DepthFunc;
    BOOL StencilEnable;
    // Both masks are usually 0xff. The read mask is ANDed with the reference and stored values
    // before StencilFunc compares them. The write mask limits which bits the stencil operations
    // change.
    UINT8 StencilReadMask;
    UINT8 StencilWriteMask;
    // FrontFace applies to front-facing triangles and BackFace to back-facing ones. Facing follows
    // FrontCounterClockwise in the rasterizer state.
    D3D11_DEPTH_STENCILOP_DESC FrontFace;
    D3D11_DEPTH_STENCILOP_DESC BackFace;
};

// ---------------------------------------------------------------------------------------
// Interfaces
// ---------------------------------------------------------------------------------------
struct ID3D11Device;
struct ID3D11ClassLinkage;
struct ID3D11ClassInstance;
struct IDXGIAdapter;
struct IDXGIOutput;
struct IDXGISwapChain;

struct ID3D11DeviceChild : IUnknown {
    virtual void GetDevice(ID3D11Device** ppDevice) = 0;
};

struct ID3D11Resource : ID3D11DeviceChild {
    virtual void GetType(D3D11_RESOURCE_DIMENSION* pResourceDimension) = 0;
};

struct ID3D11Buffer : ID3D11Resource {
    virtual void GetDesc(D3D11_BUFFER_DESC* pDesc) = 0;
};

struct ID3D11Texture2D : ID3D11Resource {
    virtual void GetDesc(D3D11_TEXTURE2D_DESC* pDesc) = 0;
};

struct ID3D11View : ID3D11DeviceChild {
    // Adds a reference to the viewed resource.
    virtual void GetResource(ID3D11Resource** ppResource) = 0;
};

struct ID3D11RenderTargetView : ID3D11View {};
struct ID3D11DepthStencilView : ID3D11View {};
struct ID3D11ShaderResourceView : ID3D11View {};

struct ID3D11VertexShader : ID3D11DeviceChild {};
struct ID3D11PixelShader : ID3D11DeviceChild {};
struct ID3D11InputLayout : ID3D11DeviceChild {};
struct ID3D11BlendState : ID3D11DeviceChild {};
struct ID3D11RasterizerState : ID3D11DeviceChild {};
struct ID3D11SamplerState : ID3D11DeviceChild {};
struct ID3D11DepthStencilState : ID3D11DeviceChild {};

struct ID3D11DeviceContext : ID3D11DeviceChild {
    virtual void IASetInputLayout(ID3D11InputLayout* pInputLayout) = 0;
    // pStrides[i] and pOffsets[i] are in bytes and belong to slot StartSlot + i. Binding a buffer
    // of 32-byte vertices from vertex 10 takes a stride of 32 and an offset of 320.
    virtual void IASetVertexBuffers(UINT StartSlot, UINT NumBuffers,
                                    ID3D11Buffer* const* ppVertexBuffers, const UINT* pStrides,
                                    const UINT* pOffsets) = 0;
    // Format is DXGI_FORMAT_R16_UINT or DXGI_FORMAT_R32_UINT. Offset is in bytes, so starting at
    // index 100 of a 16-bit buffer means an Offset of 200.
    virtual void IASetIndexBuffer(ID3D11Buffer* pIndexBuffer, DXGI_FORMAT Format,
                                  UINT Offset) = 0;
    virtual void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY Topology) = 0;

    virtual void VSSetShader(ID3D11VertexShader* pVertexShader,
                             ID3D11ClassInstance* const* ppClassInstances,
                             UINT NumClassInstances) = 0;
    virtual void VSSetConstantBuffers(UINT StartSlot, UINT NumBuffers,
                                      ID3D11Buffer* const* ppConstantBuffers) = 0;
    virtual void VSSetShaderResources(UINT StartSlot, UINT NumViews,
                                      ID3D11ShaderResourceView* const* ppShaderResourceViews) = 0;
    virtual void VSSetSamplers(UINT StartSlot, UINT NumSamplers,
                               ID3D11SamplerState* const* ppSamplers) = 0;

    virtual void PSSetShader(ID3D11PixelShader* pPixelShader,
                             ID3D11ClassInstance* const* ppClassInstances,
                             UINT NumClassInstances) = 0;
    virtual void PSSetConstantBuffers(UINT StartSlot, UINT NumBuffers,
                                      ID3D11Buffer* const* ppConstantBuffers) = 0;
    virtual void PSSetShaderResources(UINT StartSlot, UINT NumViews,
                                      ID3D11ShaderResourceView* const* ppShaderResourceViews) = 0;
    virtual void PSSetSamplers(UINT StartSlot, UINT NumSamplers,
                               ID3D11SamplerState* const* ppSamplers) = 0;

    virtual void RSSetState(ID3D11RasterizerState* pRasterizerState) = 0;
    virtual void RSSetViewports(UINT NumViewports, const D3D11_VIEWPORT* pViewports) = 0;

    // NumViews is at most D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT. View i goes to render target i,
    // and the single depth-stencil view serves all of them.
    virtual void OMSetRenderTargets(UINT NumViews,
                                    ID3D11RenderTargetView* const* ppRenderTargetViews,
                                    ID3D11DepthStencilView* pDepthStencilView) = 0;
    // The bound views, each with a reference added for the caller; null where none is bound.
    virtual void OMGetRenderTargets(UINT NumViews, ID3D11RenderTargetView** ppRenderTargetViews,
                                    ID3D11DepthStencilView** ppDepthStencilView) = 0;
    // BlendFactor supplies the value for the D3D11_BLEND_BLEND_FACTOR factors. SampleMask is
    // usually D3D11_DEFAULT_SAMPLE_MASK.
    virtual void OMSetBlendState(ID3D11BlendState* pBlendState, const FLOAT BlendFactor[4],
                                 UINT SampleMask) = 0;
    // StencilRef is the reference value that StencilFunc compares against and that
    // D3D11_STENCIL_OP_REPLACE writes.
    virtual void OMSetDepthStencilState(ID3D11DepthStencilState* pDepthStencilState,
                                        UINT StencilRef) = 0;

    virtual void ClearRenderTargetView(ID3D11RenderTargetView* pRenderTargetView,
                                       const FLOAT ColorRGBA[4]) = 0;
    // ClearFlags takes D3D11_CLEAR_FLAG bits. Depth is usually 1.0 when the depth test is LESS or
    // LESS_EQUAL.
    virtual void ClearDepthStencilView(ID3D11DepthStencilView* pDepthStencilView,
                                       UINT ClearFlags, FLOAT Depth, UINT8 Stencil) = 0;

    // For a 2-D texture, Subresource is mip + arraySlice × MipLevels, so mip 2 of slice 1 in a
    // 9-level texture is 11; buffers use 0. Each Map must be paired with an Unmap of the same
    // resource and subresource before drawing with it.
    virtual HRESULT Map(ID3D11Resource* pResource, UINT Subresource, D3D11_MAP MapType,
                        UINT MapFlags, D3D11_MAPPED_SUBRESOURCE* pMappedResource) = 0;
    virtual void Unmap(ID3D11Resource* pResource, UINT Subresource) = 0;
    // Source and destination must match in type, size and format.
    virtual void CopyResource(ID3D11Resource* pDstResource, ID3D11Resource* pSrcResource) = 0;

    virtual void Draw(UINT VertexCount, UINT StartVertexLocation) = 0;
    // BaseVertexLocation is added to each index before the vertex is fetched, so index 5 with a
    // base of 100 reads vertex 105. It is signed, so the base may also move backwards.
    virtual void DrawIndexed(UINT IndexCount, UINT StartIndexLocation,
                             INT BaseVertexLocation) = 0;
    // The same vertex range is drawn InstanceCount times. Per-instance data is read starting at
    // element StartInstanceLocation.
    virtual void DrawInstanced(UINT VertexCountPerInstance, UINT InstanceCount,
                               UINT StartVertexLocation, UINT StartInstanceLocation) = 0;
    virtual void DrawIndexedInstanced(UINT IndexCountPerInstance, UINT InstanceCount,
                                      UINT StartIndexLocation, INT BaseVertexLocation,
                                      UINT StartInstanceLocation) = 0;

    // Sends the commands issued so far on to the GPU.
    virtual void Flush() = 0;
};

struct ID3D11Device : IUnknown {
    virtual HRESULT CreateBuffer(const D3D11_BUFFER_DESC* pDesc,
                                 const D3D11_SUBRESOURCE_DATA* pInitialData,
                                 ID3D11Buffer** ppBuffer) = 0;
    virtual HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* pDesc,
                                    const D3D11_SUBRESOURCE_DATA* pInitialData,
                                    ID3D11Texture2D** ppTexture2D) = 0;
    virtual HRESULT CreateShaderResourceView(ID3D11Resource* pResource,
                                             const D3D11_SHADER_RESOURCE_VIEW_DESC* pDesc,
                                             ID3D11ShaderResourceView** ppSRView) = 0;
    virtual HRESULT CreateRenderTargetView(ID3D11Resource* pResource,
                                           const D3D11_RENDER_TARGET_VIEW_DESC* pDesc,
                                           ID3D11RenderTargetView** ppRTView) = 0;
    virtual HRESULT CreateDepthStencilView(ID3D11Resource* pResource,
                                           const D3D11_DEPTH_STENCIL_VIEW_DESC* pDesc,
                                           ID3D11DepthStencilView** ppDepthStencilView) = 0;
    virtual HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* pInputElementDescs,
                                      UINT NumElements,
                                      const void* pShaderBytecodeWithInputSignature,
                                      SIZE_T BytecodeLength,
                                      ID3D11InputLayout** ppInputLayout) = 0;
    virtual HRESULT CreateVertexShader(const void* pShaderBytecode, SIZE_T BytecodeLength,
                                       ID3D11ClassLinkage* pClassLinkage,
                                       ID3D11VertexShader** ppVertexShader) = 0;
    virtual HRESULT CreatePixelShader(const void* pShaderBytecode, SIZE_T BytecodeLength,
                                      ID3D11ClassLinkage* pClassLinkage,
                                      ID3D11PixelShader** ppPixelShader) = 0;
    virtual HRESULT CreateBlendState(const D3D11_BLEND_DESC* pBlendStateDesc,
                                     ID3D11BlendState** ppBlendState) = 0;
    virtual HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* pDepthStencilDesc,
                                            ID3D11DepthStencilState** ppDepthStencilState) = 0;
    virtual HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* pRasterizerDesc,
                                          ID3D11RasterizerState** ppRasterizerState) = 0;
    virtual HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* pSamplerDesc,
                                       ID3D11SamplerState** ppSamplerState) = 0;
    // Writes 0 when the format cannot use SampleCount samples. Otherwise, valid Quality values run
    // from 0 to one less than the count written.
    virtual HRESULT CheckMultisampleQualityLevels(DXGI_FORMAT Format, UINT SampleCount,
                                                  UINT* pNumQualityLevels) = 0;
    virtual D3D_FEATURE_LEVEL GetFeatureLevel() = 0;
    // Adds a reference to the context for the caller, who must Release it.
    virtual void GetImmediateContext(ID3D11DeviceContext** ppImmediateContext) = 0;
};

// DXGI objects: the device's DXGI side, its adapter with one output, the factory and the
// swap chain that presents into a window.
struct IDXGIObject : IUnknown {
    virtual HRESULT GetParent(REFIID riid, void** ppParent) = 0;
};

struct IDXGIDevice : IDXGIObject {
    virtual HRESULT GetAdapter(IDXGIAdapter** pAdapter) = 0;
};

struct IDXGIAdapter : IDXGIObject {
    // An index past the last output returns DXGI_ERROR_NOT_FOUND, which is the end signal for
    // enumeration loops.
    virtual HRESULT EnumOutputs(UINT Output, IDXGIOutput** ppOutput) = 0;
};

struct IDXGIOutput : IDXGIObject {
    // With pDesc null, *pNumModes receives the count; otherwise up to *pNumModes modes are
    // written (DXGI_ERROR_MORE_DATA when the array is too small).
    virtual HRESULT GetDisplayModeList(DXGI_FORMAT EnumFormat, UINT Flags, UINT* pNumModes,
                                       DXGI_MODE_DESC* pDesc) = 0;
};

struct IDXGIFactory : IDXGIObject {
    // As with EnumOutputs, an index past the last adapter returns DXGI_ERROR_NOT_FOUND.
    virtual HRESULT EnumAdapters(UINT Adapter, IDXGIAdapter** ppAdapter) = 0;
    // Flags takes the DXGI_MWA_ bits defined above.
    virtual HRESULT MakeWindowAssociation(HWND WindowHandle, UINT Flags) = 0;
    // pDevice is the ID3D11Device that draws into the chain. In DXGI, a width and height of 0 in
    // BufferDesc take the window's client size.
    virtual HRESULT CreateSwapChain(IUnknown* pDevice, DXGI_SWAP_CHAIN_DESC* pDesc,
                                    IDXGISwapChain** ppSwapChain) = 0;
};

struct IDXGISwapChain : IDXGIObject {
    // A SyncInterval of 0 presents at once; 1 waits for the next vertical blank.
    virtual HRESULT Present(UINT SyncInterval, UINT Flags) = 0;
    // Buffer 0 is the back buffer. Asking with __uuidof(ID3D11Texture2D) returns a texture for
    // CreateRenderTargetView, holding a reference that the caller releases.
    virtual HRESULT GetBuffer(UINT Buffer, REFIID riid, void** ppSurface) = 0;
    // In DXGI, every reference to the back buffers, render-target views included, must be released
    // before this call. A BufferCount of 0 and DXGI_FORMAT_UNKNOWN keep the current count and
    // format.
    virtual HRESULT ResizeBuffers(UINT BufferCount, UINT Width, UINT Height,
                                  DXGI_FORMAT NewFormat, UINT SwapChainFlags) = 0;
    virtual HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* pDesc) = 0;
};

// Ids for the Direct3D interfaces run from 100 to 116 and for the DXGI interfaces from 120 to 125.
// Every number in this list is different from the others.
VELL_DECLARE_IID(ID3D11DeviceChild, 100);
VELL_DECLARE_IID(ID3D11Resource, 101);
VELL_DECLARE_IID(ID3D11Buffer, 102);
VELL_DECLARE_IID(ID3D11Texture2D, 103);
VELL_DECLARE_IID(ID3D11View, 104);
VELL_DECLARE_IID(ID3D11RenderTargetView, 105);
VELL_DECLARE_IID(ID3D11DepthStencilView, 106);
VELL_DECLARE_IID(ID3D11ShaderResourceView, 107);
VELL_DECLARE_IID(ID3D11VertexShader, 108);
VELL_DECLARE_IID(ID3D11PixelShader, 109);
VELL_DECLARE_IID(ID3D11InputLayout, 110);
VELL_DECLARE_IID(ID3D11BlendState, 111);
VELL_DECLARE_IID(ID3D11RasterizerState, 112);
VELL_DECLARE_IID(ID3D11SamplerState, 113);
VELL_DECLARE_IID(ID3D11DepthStencilState, 114);
VELL_DECLARE_IID(ID3D11DeviceContext, 115);
VELL_DECLARE_IID(ID3D11Device, 116);
VELL_DECLARE_IID(IDXGIObject, 120);
VELL_DECLARE_IID(IDXGIDevice, 121);
VELL_DECLARE_IID(IDXGIAdapter, 122);
VELL_DECLARE_IID(IDXGIOutput, 123);
VELL_DECLARE_IID(IDXGIFactory, 124);
VELL_DECLARE_IID(IDXGISwapChain, 125);

// Creates the device and its immediate context. pAdapter must be null and DriverType
// D3D_DRIVER_TYPE_HARDWARE; with pFeatureLevels null the default list (11.0 down to 9.1)
// is tried. Any of the three out-pointers may be null.
HRESULT D3D11CreateDevice(IDXGIAdapter* pAdapter, D3D_DRIVER_TYPE DriverType, HMODULE Software,
                          UINT Flags, const D3D_FEATURE_LEVEL* pFeatureLevels,
                          UINT FeatureLevels, UINT SDKVersion, ID3D11Device** ppDevice,
                          D3D_FEATURE_LEVEL* pFeatureLevel,
                          ID3D11DeviceContext** ppImmediateContext);
