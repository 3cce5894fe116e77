#include "characters/AnimModel.h"

#include "app/Errors.h"
#include "characters/AnimModelFile.h"
#include "core/Check.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "platform/d3dx11.h"
#include "render/BufferDesc.h"
#include "render/Camera.h"

#include <utility>

using namespace DirectX;

namespace {
XMMATRIX KeyMatrix(const XMFLOAT4& rotation, const XMFLOAT3& translation) {
    return XMMatrixRotationQuaternion(XMLoadFloat4(&rotation)) *
           XMMatrixTranslation(translation.x, translation.y, translation.z);
}

// One entry of the blending queue of a bone: a rotation, a translation and the weight
// they carry.
struct BlendEntry {
    XMVECTOR rotation;
    XMVECTOR translation;
    float weight;
};
} // namespace

Clip::~Clip() {
    delete[] translations;
    delete[] rotations;
}

Clip::Clip(Clip&& other) noexcept : translations(other.translations), rotations(other.rotations) {
    other.translations = nullptr;
    other.rotations = nullptr;
}

Clip& Clip::operator=(Clip&& other) noexcept {
    std::swap(translations, other.translations);
    std::swap(rotations, other.rotations);
    return *this;
}

AnimModel::AnimModel()
    : pVertexBuffer(nullptr), pIndexBuffer(nullptr), pSRtexture(nullptr), bonesAmount(0), indicesAmount(0) {}

AnimModel::AnimModel(const wchar_t* binFilePath, const wchar_t* textureFilePath, bool* result) : AnimModel() {
    *result = false;
    // Every model starts where the hero starts; creature instances keep their own places.
    position = Const::startPosition;
    if (!LoadAmimModelFromFile(binFilePath)) {
        Mediator::errors->Push(L"LoadAmimModelFromFile(binFilePath)");
        return;
    }
    ResetClips(clipsAmount);
    if (!BuildOrder()) {
        Mediator::errors->Push(L"BuildOrder()");
        return;
    }
    if (FAILED(D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, textureFilePath, NULL, NULL, &pSRtexture,
                                                      NULL))) {
        if (!Mediator::errors->Push(textureFilePath))
            Mediator::errors->Push(L"Mediator::errors->Push(textureFilePath)");
        return;
    }
    *result = true;
}

AnimModel::~AnimModel() {
    delete[] framesAmount;
    framesAmount = nullptr;
    if (pSRtexture) pSRtexture->Release();
    if (pVertexBuffer) pVertexBuffer->Release();
    if (pIndexBuffer) pIndexBuffer->Release();
}

bool AnimModel::LoadAmimModelFromFile(const wchar_t* binFilePath) {
    // The reader refuses whatever does not fit together (counts beyond the file, empty
    // clips, bone or vertex indices out of range), so nothing below reads past its data.
    AnimModelData data;
    const AnimFileError error = ReadAnimModelFile(binFilePath, &data);
    if (error != AnimFileError::None) {
        Mediator::errors->Push(AnimFileErrorText(error));
        return false;
    }

    indicesAmount = UINT(data.indices.size());
    bonesAmount = UINT(data.parents.size());
    clipsAmount = UINT(data.framesAmount.size());
    delete[] framesAmount;
    framesAmount = new UINT[clipsAmount];
    for (UINT n = 0; n < clipsAmount; ++n) framesAmount[n] = data.framesAmount[n];

    parents = data.parents;
    offsetMatrices.resize(bonesAmount);
    for (UINT b = 0; b < bonesAmount; ++b)
        XMStoreFloat4x4(&offsetMatrices[b], KeyMatrix(data.offsets[b].rotation, data.offsets[b].translation));

    clips.clear();
    clips.resize(clipsAmount);
    for (UINT n = 0; n < clipsAmount; ++n) {
        const size_t keys = size_t(framesAmount[n]) * bonesAmount;
        clips[n].translations = new XMFLOAT3[keys];
        clips[n].rotations = new XMFLOAT4[keys];
        for (size_t k = 0; k < keys; ++k) {
            clips[n].translations[k] = data.clips[n][k].translation;
            clips[n].rotations[k] = data.clips[n][k].rotation;
        }
    }

    D3D11_BUFFER_DESC bufferVertDesc =
        ImmutableBufferDesc(UINT(data.vertices.size() * sizeof(AnimVertex)), D3D11_BIND_VERTEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subVertData = {};
    subVertData.pSysMem = data.vertices.data();
    VELL_CHECK_HR(Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexBuffer));

    D3D11_BUFFER_DESC bufferIndDesc = ImmutableBufferDesc(indicesAmount * sizeof(UINT), D3D11_BIND_INDEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subIndData = {};
    subIndData.pSysMem = data.indices.data();
    VELL_CHECK_HR(Mediator::pDev->CreateBuffer(&bufferIndDesc, &subIndData, &pIndexBuffer));
    return true;
}

bool AnimModel::BuildOrder() {
    // Breadth first from the roots: each level lists the children of the previous one in
    // ascending bone order. Completion is tested only as a child is appended, so a
    // skeleton of roots alone, or one with a bone no root reaches, is refused.
    const int count = int(bonesAmount);
    order.clear();
    std::vector<int> frontier, nextLevel;
    for (int k = 0; k < count; ++k)
        if (parents[k] == -1) {
            frontier.push_back(k);
            order.push_back(k);
        }
    for (int round = 0; round < count; ++round) {
        for (int k = 0; k < count; ++k)
            for (int l : frontier)
                if (parents[k] == l) nextLevel.push_back(k);
        frontier.clear();
        for (int k : nextLevel) {
            order.push_back(k);
            if (order.size() == size_t(count)) return true;
            frontier.push_back(k);
        }
        nextLevel.clear();
    }
    return false;
}

void AnimModel::ComposeBones(XMMATRIX* local, XMFLOAT4X4* bones) const {
    // A parent comes earlier in the order, so its matrix is final when its child needs it.
    for (int b : order)
        if (parents[b] != -1) local[b] = local[b] * local[parents[b]];
    for (UINT b = 0; b < bonesAmount; ++b) XMStoreFloat4x4(&bones[b], XMLoadFloat4x4(&offsetMatrices[b]) * local[b]);
}

void AnimModel::BuildBones(int clip, UINT frame, XMFLOAT4X4* bones) const {
    XMMATRIX local[maxAnimBones];
    const Clip& keys = clips[clip];
    const size_t first = size_t(frame) * bonesAmount;
    for (UINT b = 0; b < bonesAmount; ++b)
        local[b] = KeyMatrix(keys.rotations[first + b], keys.translations[first + b]);
    ComposeBones(local, bones);
}

void AnimModel::BuildBlendedBones(const UINT* frames, const float* weights, XMFLOAT4X4* bones) const {
    std::vector<size_t> active;
    for (size_t n = 0; n < clips.size(); ++n)
        if (weights[n] != 0.0f) active.push_back(n);
    // With no clip at any weight there is no pose to show: the palette keeps the last one.
    if (active.empty()) return;

    // The blends of one bone form a queue: the first two entries are joined and the result
    // goes to its end, so with clips X, Y, Z the bone gets Slerp(Z, Slerp(X, Y)).
    std::vector<BlendEntry> queue(2 * active.size());
    XMMATRIX local[maxAnimBones];
    for (UINT b = 0; b < bonesAmount; ++b) {
        size_t head = 0, tail = 0;
        for (size_t n : active) {
            const size_t key = size_t(frames[n]) * bonesAmount + b;
            queue[tail++] = {XMLoadFloat4(&clips[n].rotations[key]), XMLoadFloat3(&clips[n].translations[key]),
                             weights[n]};
        }
        while (tail - head >= 2) {
            const BlendEntry& first = queue[head];
            const BlendEntry& second = queue[head + 1];
            const float t = second.weight / (first.weight + second.weight);
            queue[tail] = {XMQuaternionSlerp(first.rotation, second.rotation, t),
                           XMVectorLerp(first.translation, second.translation, t), first.weight + second.weight};
            head += 2;
            ++tail;
        }
        XMFLOAT3 translation;
        XMStoreFloat3(&translation, queue[head].translation);
        local[b] = XMMatrixRotationQuaternion(queue[head].rotation) *
                   XMMatrixTranslation(translation.x, translation.y, translation.z);
    }
    ComposeBones(local, bones);
}

void AnimModel::BindMesh(bool toShadowMap) const {
    ID3D11DeviceContext* context = Mediator::pDevContext;
    const UINT stride = sizeof(AnimVertex), offset = 0;
    context->IASetVertexBuffers(0, 1, &pVertexBuffer, &stride, &offset);
    context->IASetIndexBuffer(pIndexBuffer, DXGI_FORMAT_R32_UINT, 0);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->IASetInputLayout(Mediator::pInputLayoutPos3Nor3Tex2W1Bone2);
    if (toShadowMap) {
        context->VSSetShader(Mediator::pVSShadow, NULL, 0);
        // Depth only: no pixel program, so the rasteriser runs none per fragment.
        context->PSSetShader(nullptr, NULL, 0);
    } else {
        context->PSSetShaderResources(0, 1, &pSRtexture);
        context->VSSetShader(Mediator::pVSPosNorTexWBone, NULL, 0);
        context->PSSetShader(Mediator::pPSPosNorTex, NULL, 0);
    }
}

bool AnimModel::Draw(bool toShadowMap) {
    // The palette belongs to the model's owner, who allocates it.
    VELL_CHECK(boneMatrices != nullptr);
    const XMFLOAT3 cam = Mediator::camera->GetCamPosition();
    const XMMATRIX T = XMMatrixTranslation(position.x - cam.x, position.y - cam.y, position.z - cam.z);
    const XMMATRIX R = XMLoadFloat4x4(&rotationMatrix);
    // Built at most once per update, and only for models that are drawn.
    if (bonesChanged) {
        if (blendFinished)
            BuildBones(curClip, curFrames[curClip], boneMatrices);
        else
            BuildBlendedBones(curFrames.data(), clipWeights.data(), boneMatrices);
        bonesChanged = false;
    }
    BindMesh(toShadowMap);
    return DrawSkinned(R * T, boneMatrices, bonesAmount, indicesAmount);
}

bool DrawSkinned(const XMMATRIX& world, const XMFLOAT4X4* bones, UINT bonesAmount, UINT indicesAmount) {
    ID3D11DeviceContext* context = Mediator::pDevContext;
    D3D11_MAPPED_SUBRESOURCE mappedData;
    VELL_CHECK_HR(Mediator::pDevContext->Map(Mediator::cbufAnimModel, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData));
    // The world matrix, then one palette entry per bone, all transposed for the programs.
    XMFLOAT4X4* matrices = static_cast<XMFLOAT4X4*>(mappedData.pData);
    XMStoreFloat4x4(&matrices[0], XMMatrixTranspose(world));
    for (UINT k = 0; k < bonesAmount; ++k)
        XMStoreFloat4x4(&matrices[1 + k], XMMatrixTranspose(XMLoadFloat4x4(&bones[k])));
    context->Unmap(Mediator::cbufAnimModel, 0);
    context->VSSetConstantBuffers(0, 1, &Mediator::cbufAnimModel);
    context->DrawIndexed(indicesAmount, 0, 0);
    return true;
}
