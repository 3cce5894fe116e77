/*
 * Builds the GPU buffers for one unskinned mesh and draws it. The mesh is read from a static model
 * file or, when no file is named, is the built-in unit cube. The constructor loads the optional
 * texture first and then follows one of two paths: LoadModelFromFile, or CreateVertexBuffer
 * followed by CreateIndexBuffer. Any failure pushes a text onto the error stack and leaves *result
 * false. The textured flag fixes the vertex form everywhere: 32-byte records with texture
 * coordinates, or 24-byte position-normal records. Draw picks its stride, input layout and
 * programs from that same flag.
 */
#include "world/StaticModel.h"

#include "app/Errors.h"
#include "core/Check.h"
#include "core/Mediator.h"
#include "platform/NativePath.h"
#include "platform/d3dx11.h"
#include "render/BufferDesc.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "world/StaticModelFile.h"

#include <fstream>
#include <vector>

using namespace DirectX;

namespace {
// Vertex record used when there is no texture. Draw binds it with a hard-coded stride of 24, so
// the static_assert keeps the struct and that stride in step.
struct VertexPos3Nor3 {
    XMFLOAT3 position;
    XMFLOAT3 normal;
};
static_assert(sizeof(VertexPos3Nor3) == 24, "the untextured form is 24 bytes");

// The unit cube: four corners per face, faces in the order -z, +z, +x, -x, +y, -y.
const XMFLOAT3 cubeCorners[24] = {
    {-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},  {0.5f, -0.5f, -0.5f},
    {-0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},   {0.5f, -0.5f, 0.5f},
    {0.5f, -0.5f, -0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, -0.5f},
    {-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, -0.5f},
    {-0.5f, 0.5f, -0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, -0.5f},
    {-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, -0.5f},
};
// One normal per face, in the same face order as the corners. CreateVertexBuffer picks it with i /
// 4, so corner 9 gets face 2, which is +x.
const XMFLOAT3 cubeFaceNormals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
// One texture coordinate per corner slot of a face, picked with i % 4. Every face maps the whole
// texture once.
const XMFLOAT2 cubeFaceTex[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// Six indices per face, all within that face's corners 4k to 4k+3: two triangles that share
// corners 0 and 2 of the face. The last two indices of each triangle are swapped on the +z, +x and
// -y faces. In total 6 faces × 2 triangles × 3 = 36 indices, the same number CreateIndexBuffer
// stores in indexCount.
const UINT cubeIndices[36] = {0,  1,  2,  3,  0,  2,  4,  6,  5,  7,  6,  4,  8,  10, 9,  11, 10, 8,
                              12, 13, 14, 15, 12, 14, 16, 17, 18, 19, 16, 18, 20, 22, 21, 23, 22, 20};

} // namespace

// position stays at the origin until the texture has loaded. A failure before that point leaves
// position at zero and both buffers null.
StaticModel::StaticModel(const wchar_t* textureFilePath, const wchar_t* binFilePath, XMFLOAT3 position,
                         bool* result)
    : position(0.0f, 0.0f, 0.0f), indexCount(0), pVertexBuffer(nullptr), pIndexBuffer(nullptr),
      pSRtexture(nullptr), textured(false), fromFile(false) {
    *result = false;
    // The mesh source is chosen only by whether a model path was passed.
    if (binFilePath) fromFile = true;
    if (textureFilePath) {
        textured = true;
        // textured is already true at this point, so even after a texture failure the object still
        // describes itself as textured.
        if (FAILED(D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, textureFilePath, NULL, NULL,
                                                          &pSRtexture, NULL))) {
            // The pushed text is the texture path itself, not the name of the call that failed.
            Mediator::errors->Push(textureFilePath);
            return;
        }
    }
    this->position = position;
    if (fromFile) {
        if (!LoadModelFromFile(binFilePath)) {
            Mediator::errors->Push(L"LoadModelFromFile(binFilePath)");
            return;
        }
    } else {
        if (!CreateVertexBuffer()) {
            Mediator::errors->Push(L"CreateVertexBuffer()");
            return;
        }
        if (!CreateIndexBuffer()) {
            Mediator::errors->Push(L"CreateIndexBuffer()");
            return;
        }
    }
    *result = true;
}

// Construction can stop at any step, so each resource may still be null here. Only the ones
// actually created are released.
StaticModel::~StaticModel() {
    if (pSRtexture) pSRtexture->Release();
    pSRtexture = nullptr;
    if (pIndexBuffer) pIndexBuffer->Release();
    pIndexBuffer = nullptr;
    if (pVertexBuffer) pVertexBuffer->Release();
    pVertexBuffer = nullptr;
}

// Reads the whole file, then uploads it. The file always carries texture coordinates, so the
// untextured case repacks the vertices before upload. On failure the constructor pushes its own
// text.
bool StaticModel::LoadModelFromFile(const wchar_t* binFilePath) {
    std::ifstream fin(NativePath(binFilePath), std::ios::binary);
    VELL_CHECK(fin.is_open());

    // The file has no header to check, but its counts must fit its size and its indices
    // its vertices: a damaged file is refused here rather than read past its end.
    std::vector<StaticModelVertex> fileVertices;
    std::vector<UINT> indices;
    VELL_CHECK(ReadStaticModel(fin, &fileVertices, &indices));
    // indexCount is set before the buffers are created, so Draw uses the file's own index count.
    indexCount = UINT(indices.size());

    // Without a texture the texture coordinates are dropped: 24-byte vertices.
    std::vector<VertexPos3Nor3> plainVertices;
    // The default upload is the file's own 32-byte records. Only the untextured branch below swaps
    // in the repacked copy and the 24-byte stride.
    const void* vertexData = fileVertices.data();
    UINT stride = sizeof(StaticModelVertex);
    if (!textured) {
        plainVertices.reserve(fileVertices.size());
        // The copy keeps only position and normal, in file order, so the file's indices still
        // point at the right vertices.
        for (const StaticModelVertex& v : fileVertices) plainVertices.push_back({v.position, v.normal});
        vertexData = plainVertices.data();
        stride = sizeof(VertexPos3Nor3);
    }

    // Byte width is vertex count × stride. For example, 100 vertices become 3200 bytes textured
    // and 2400 bytes untextured.
    D3D11_BUFFER_DESC bufferVertDesc = ImmutableBufferDesc(UINT(fileVertices.size()) * stride, D3D11_BIND_VERTEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subVertData = {};
    subVertData.pSysMem = vertexData;
    VELL_CHECK_HR(Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexBuffer));

    // Indices are 32-bit, which matches the DXGI_FORMAT_R32_UINT that Draw binds.
    D3D11_BUFFER_DESC bufferIndDesc = ImmutableBufferDesc(indexCount * sizeof(UINT), D3D11_BIND_INDEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subIndData = {};
    subIndData.pSysMem = indices.data();
    VELL_CHECK_HR(Mediator::pDev->CreateBuffer(&bufferIndDesc, &subIndData, &pIndexBuffer));
    return true;
}

// Both forms are built, and only the one matching textured is uploaded. Vertex i is corner i with
// the normal of face i / 4 and texture slot i % 4. For example, i = 13 is on face 3 (-x) and takes
// texture coordinate (0, 1).
bool StaticModel::CreateVertexBuffer() {
    std::vector<StaticModelVertex> texturedVertices;
    std::vector<VertexPos3Nor3> plainVertices;
    for (UINT i = 0; i < 24; ++i) {
        texturedVertices.push_back({cubeCorners[i], cubeFaceNormals[i / 4], cubeFaceTex[i % 4]});
        plainVertices.push_back({cubeCorners[i], cubeFaceNormals[i / 4]});
    }
    // The size is 24 × 32 = 768 bytes textured or 24 × 24 = 576 bytes untextured.
    D3D11_BUFFER_DESC bufferVertDesc =
        ImmutableBufferDesc(textured ? UINT(sizeof(StaticModelVertex) * 24) : UINT(sizeof(VertexPos3Nor3) * 24),
                            D3D11_BIND_VERTEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subVertData = {};
    // The cast gives both branches one pointer type, because the two vectors hold different
    // element types.
    subVertData.pSysMem = textured ? static_cast<const void*>(texturedVertices.data()) : plainVertices.data();
    VELL_CHECK_HR(Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexBuffer));
    return true;
}

bool StaticModel::CreateIndexBuffer() {
    indexCount = 36;
    // sizeof(cubeIndices) is 36 × 4 = 144 bytes, in step with the indexCount of 36 set above.
    D3D11_BUFFER_DESC bufferIndDesc = ImmutableBufferDesc(sizeof(cubeIndices), D3D11_BIND_INDEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subIndData = {};
    subIndData.pSysMem = cubeIndices;
    VELL_CHECK_HR(Mediator::pDev->CreateBuffer(&bufferIndDesc, &subIndData, &pIndexBuffer));
    return true;
}

bool StaticModel::Draw(const XMMATRIX& W) {
    // These literal strides must equal sizeof(StaticModelVertex) and sizeof(VertexPos3Nor3), which
    // the two static_asserts fix at 32 and 24.
    UINT stride = textured ? 32 : 24;
    UINT offset = 0;
    const XMFLOAT3 camPosition = Mediator::camera->GetCamPosition();
    // The translation is taken relative to the camera. For example, position (10, 0, 5) with the
    // camera at (8, 2, 5) gives a translation of (2, -2, 0).
    const XMMATRIX T =
        XMMatrixTranslation(position.x - camPosition.x, position.y - camPosition.y, position.z - camPosition.z);

    ID3D11DeviceContext* context = Mediator::pDevContext;
    context->IASetVertexBuffers(0, 1, &pVertexBuffer, &stride, &offset);
    context->IASetIndexBuffer(pIndexBuffer, DXGI_FORMAT_R32_UINT, 0);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    if (textured) {
        context->PSSetShaderResources(0, 1, &pSRtexture);
        context->IASetInputLayout(Mediator::pInputLayoutPos3Nor3Tex2);
        context->VSSetShader(Mediator::pVSPosNorTex, NULL, 0);
        context->PSSetShader(Mediator::pPSPosNorTex, NULL, 0);
    } else {
        context->IASetInputLayout(Mediator::pInputLayoutPos3Nor3);
        context->VSSetShader(Mediator::pVSPosNor, NULL, 0);
        context->PSSetShader(Mediator::pPSPosNor, NULL, 0);
    }
    // With DirectXMath's row vectors, W acts on a vertex first and the camera-relative translation
    // second.
    const XMMATRIX world = W * T;
    // The object constants must be set before DrawIndexed, because the draw reads them.
    Mediator::shader->SetObjectBuffer(&world);
    context->DrawIndexed(indexCount, 0, 0);
    return true;
}
