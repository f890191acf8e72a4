#include "material.h"

#include <algorithm>
#include <new>

namespace {

// Every material and map alive; what is left at exit is freed then.
struct MaterialStore {
    std::vector<MtlBase*> all;
    ~MaterialStore() {
        while (!all.empty()) delete all.back();
    }
};

MaterialStore& Store() {
    static MaterialStore store;
    return store;
}

}  // namespace

MtlBase::MtlBase() { Store().all.push_back(this); }

MtlBase::~MtlBase() {
    auto& all = Store().all;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void StdMat::SetMapChannelActive(int channel) {
    if (Valid(channel)) activeChannel = channel;
}

void StdMat::SetSubTexmap(int channel, Texmap* map) {
    if (Valid(channel)) maps[channel] = map;
}

void StdMat::SetTexmapAmount(int channel, float amount, TimeValue) {
    if (Valid(channel)) amounts[channel] = amount;
}

void StdMat::EnableMapChannel(int channel, int on) {
    if (Valid(channel)) enabled[channel] = on ? 1 : 0;
}

Texmap* StdMat::GetSubTexmap(int channel) const { return Valid(channel) ? maps[channel] : nullptr; }

float StdMat::GetTexmapAmount(int channel) const { return Valid(channel) ? amounts[channel] : 0.0f; }

int StdMat::MapChannelEnabled(int channel) const { return Valid(channel) ? enabled[channel] : 0; }

void MultiMtl::SetSubMaterialCount(int n) { subs.resize(std::max(n, 0), nullptr); }

void MultiMtl::SetSubMaterial(int i, Mtl* material) {
    if (i >= 0 && i < NumSubMtls()) subs[i] = material;
}

Mtl* MultiMtl::GetSubMtl(int i) { return i >= 0 && i < NumSubMtls() ? subs[i] : nullptr; }

StdMat* NewDefaultStdMat() { return new (std::nothrow) StdMat(); }

MultiMtl* NewDefaultMultiMtl() { return new (std::nothrow) MultiMtl(); }

BitmapTex* NewDefaultBitmapTex() { return new (std::nothrow) BitmapTex(); }
