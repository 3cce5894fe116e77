// Visual aids in the world: floating texts that rise and vanish after two seconds (damage
// numbers, work messages), the unit cylinder with which ground circles are drawn, and
// debugging boxes.
#pragma once
#include "platform/d3d11.h"
#include "platform/xmath.h"

#include <vector>

class Font;
class SimpleVectorModel;

struct Label {
    DirectX::XMFLOAT3 position; // rises one unit per second
    float lifeTime;             // seconds, 2.0 at creation
};

class Helper {
public:
    explicit Helper(bool* result);
    ~Helper();
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    bool Update(float dT);
    bool Draw();
    bool ShowText(DirectX::XMFLOAT3 position, const wchar_t* text, bool specialColorB,
                  DirectX::XMFLOAT3 specialColorF);
    bool ShowNumber(DirectX::XMFLOAT3 position, int number, bool specialColorB, DirectX::XMFLOAT3 specialColorF);
    bool AddBox(DirectX::XMFLOAT3 position, DirectX::XMFLOAT3 scale, float rotation);
    bool ShowFlyBox(DirectX::XMFLOAT3 position, DirectX::XMFLOAT3 scale, float rotation);
    // Binds the cylinder's buffers, layout and programs for BoundBox::Draw.
    void BindCylinder();

    // Screen pixels of a world point, from the window's top-left corner.
    static DirectX::XMFLOAT2 Project(DirectX::XMFLOAT3 position);

    ID3D11Buffer* pVertexCylinderBuffer;
    ID3D11Buffer* pIndexCylinderBuffer;
    UINT cylinderIndicesAmount;
    SimpleVectorModel* box;
    Font* font;
    std::vector<Label> labels;

private:
    bool CreateCylinder();
};
