// One skinned mesh read from an animated model file: its buffers, texture, skeleton and
// clips. An AnimModel is also one animated instance (the hero is one); a creature kind
// shares its mesh with a list of lightweight instances.
#pragma once
#include "characters/SingleAnimatedModel.h"
#include "platform/d3d11.h"

#include <vector>

// Key data of one clip: one translation and one rotation per bone per frame, indexed by
// frame × B + bone.
struct Clip {
    Clip() = default;
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;
    Clip(Clip&& other) noexcept;
    Clip& operator=(Clip&& other) noexcept;

    DirectX::XMFLOAT3* translations = nullptr;
    DirectX::XMFLOAT4* rotations = nullptr; // quaternions x, y, z, w
};

class AnimModel : public SingleAnimatedModel {
public:
    AnimModel(const wchar_t* binFilePath, const wchar_t* textureFilePath, bool* result);
    ~AnimModel();

    bool LoadAmimModelFromFile(const wchar_t* binFilePath);
    // Breadth-first bone order in which every bone follows its parent.
    bool BuildOrder();
    // B palette matrices for one frame of one clip.
    void BuildBones(int clip, UINT frame, DirectX::XMFLOAT4X4* bones) const;
    // B palette matrices from the current frame of every clip, blended by weight.
    void BuildBlendedBones(const UINT* frames, const float* weights, DirectX::XMFLOAT4X4* bones) const;
    // Draws this model as an instance with its own playback state and palette.
    bool Draw(bool toShadowMap);
    // Binds the mesh, the layout and the programs of one pass (and in the main pass the
    // texture); the model and its creatures then draw with DrawSkinned.
    void BindMesh(bool toShadowMap) const;

    ID3D11Buffer* pVertexBuffer;
    ID3D11Buffer* pIndexBuffer;
    ID3D11ShaderResourceView* pSRtexture;
    UINT bonesAmount;
    UINT indicesAmount;
    std::vector<Clip> clips;
    std::vector<int> parents;
    std::vector<int> order;
    std::vector<DirectX::XMFLOAT4X4> offsetMatrices;

protected:
    // A model with no mesh, texture, skeleton or clips, which the caller fills; the palette
    // builders need no device.
    AnimModel();

private:
    // The part both palette builders share: every local matrix joined to its parent's in
    // bone order, then each bone's offset put in front.
    void ComposeBones(DirectX::XMMATRIX* local, DirectX::XMFLOAT4X4* bones) const;
};

// Steps 5 to 7 of a skinned draw, shared by the model and the creature instances: uploads
// the world matrix and `bonesAmount` palette entries to Mediator::cbufAnimModel, binds it
// and draws `indicesAmount` indices.
bool DrawSkinned(const DirectX::XMMATRIX& world, const DirectX::XMFLOAT4X4* bones, UINT bonesAmount,
                 UINT indicesAmount);
