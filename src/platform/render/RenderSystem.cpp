#include "platform/render/RenderSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/EdgeFill.h"
#include "platform/render/PngWriter.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"

namespace pellora {

namespace {
const bool kRegistered = Engine::RegisterSystemFactory(RenderSystem::kSystemOrder,
                                                       [] { return std::make_unique<RenderSystem>(); });
}

void RenderSystem::AddPass(int order, RenderPass* pass) {
    // Adding a pass again moves it to the new order instead of drawing it twice.
    RemovePass(pass);
    // upper_bound places a pass behind those of equal order: with 100 and 200 present, another 100
    // lands between them and draws after the first.
    auto at = std::upper_bound(m_Passes.begin(), m_Passes.end(), order,
                               [](int o, const std::pair<int, RenderPass*>& p) { return o < p.first; });
    m_Passes.insert(at, {order, pass});
}

void RenderSystem::RemovePass(RenderPass* pass) {
    std::erase_if(m_Passes, [pass](const auto& p) { return p.second == pass; });
}

void RenderSystem::AddRenderer(SpriteRenderer* r) {
    // A renderer enabled again gets a new, higher number, so among equals it moves to the top.
    r->m_EnableSequence = ++m_EnableSequence;
    m_Renderers.push_back(r);
}

void RenderSystem::RemoveRenderer(SpriteRenderer* r) {
    std::erase(m_Renderers, r);
    // The draw order outlives the frame, so the pointer must leave it too.
    std::erase(m_DrawOrder, r);
}

void RenderSystem::AddCamera(Camera* c) {
    m_Cameras.push_back(c);
    m_MainCameraKnown = false;
}
void RenderSystem::RemoveCamera(Camera* c) {
    std::erase(m_Cameras, c);
    m_MainCameraKnown = false;
}

// Walks the cameras in order of enabling. The first one is held as the fallback, and the first
// with the tag replaces it and ends the search. The result, even null, is cached together with the
// tag counter, which mainCamera() compares to notice tags changed since.
Camera* RenderSystem::FindMainCamera() {
    static const std::string kMainTag = "MainCamera";
    m_MainCamera = nullptr;
    for (Camera* c : m_Cameras) {
        if (c->CompareTag(kMainTag)) {
            m_MainCamera = c;
            break;
        }
        if (!m_MainCamera) m_MainCamera = c;
    }
    m_MainCameraKnown = true;
    m_MainCameraTags = GameObject::tagChanges();
    return m_MainCamera;
}

void RenderSystem::Sort() {
    m_DrawOrder = m_Renderers;
    // Keys are read once per renderer, not once per comparison.
    struct Key {
        int layer;
        int order;
        float z;
        std::uint64_t seq;
        SpriteRenderer* r;
    };
    static thread_local std::vector<Key> keys;
    keys.clear();
    keys.reserve(m_DrawOrder.size());
    for (SpriteRenderer* r : m_DrawOrder)
        keys.push_back(
            {r->sortingLayerIndex(), r->sortingOrder, r->transform().position().z, r->m_EnableSequence, r});
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.seq < b.seq;
    });
    for (size_t i = 0; i < keys.size(); ++i) m_DrawOrder[i] = keys[i].r;
}

void RenderSystem::DrawWorld() {
    SDL_Renderer* renderer = Window::renderer();
    m_SpritesDrawn = 0;
    if (!renderer) return;
    Camera* camera = Camera::main();
    Sort();
    if (!camera) return;
    const float screenW = static_cast<float>(Screen::width());
    const float screenH = static_cast<float>(Screen::height());
    const float ppu = camera->pixelsPerUnit();
    const Vector3 cam = camera->transform().position();
    for (SpriteRenderer* r : m_DrawOrder) {
        const Sprite* sprite = r->sprite.get();
        if (!sprite || r->color.a <= 0) continue;
        const Transform& t = r->transform();
        Vector3 p = t.position();
        Vector3 s = t.lossyScale();
        float w = sprite->width() / sprite->pixelsPerUnit() * std::fabs(s.x) * ppu;
        float h = sprite->height() / sprite->pixelsPerUnit() * std::fabs(s.y) * ppu;
        if (w <= 0 || h <= 0) continue;
        // The pivot mirrors with the picture.
        float px = s.x < 0 ? 1 - sprite->pivot().x : sprite->pivot().x;
        float py = s.y < 0 ? 1 - sprite->pivot().y : sprite->pivot().y;
        float sx = (p.x - cam.x) * ppu + screenW * 0.5f;
        float sy = screenH * 0.5f - (p.y - cam.y) * ppu;  // top-left origin from here on
        SDL_FRect dst{sx - px * w, sy - (1 - py) * h, w, h};
        float angle = t.rotation();
        const bool backdrop = r->extendToScreenEdges && angle == 0 && s.x > 0 && s.y > 0;
        if (backdrop) {
            // Always drawn: its edges reach the screen wherever the picture itself is.
        } else if (angle == 0) {
            if (dst.x > screenW || dst.y > screenH || dst.x + w < 0 || dst.y + h < 0) continue;
        } else {
            float reach = w + h;  // covers the rotated box from any pivot
            if (sx - reach > screenW || sx + reach < 0 || sy - reach > screenH || sy + reach < 0) continue;
        }
        // Pixels as many as the sprite covers on screen (made when it is first drawn).
        SDL_Texture* texture = sprite->Texture(std::max(w / sprite->width(), h / sprite->height()));
        if (!texture) continue;
        SDL_SetTextureColorMod(texture, r->color.R8(), r->color.G8(), r->color.B8());
        SDL_SetTextureAlphaMod(texture, r->color.A8());
        int flip = (s.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.y < 0 ? SDL_FLIP_VERTICAL : 0);
        if (backdrop) {
            const SDL_FRect screen{0, 0, screenW, screenH};
            // A backdrop that overwrites every pixel with plain copies leaves nothing of the clear
            // to see: skipping it spares a fill of the whole target.
            if (m_ClearPending && EdgeFill::CoversPlainly(texture, dst, screen, sprite->edgeTileShare(),
                                                          sprite->opacity(), r->color.A8()))
                m_ClearPending = false;
            ClearIfPending(renderer);
            EdgeFill::Draw(renderer, texture, dst, screen, sprite->edgeTileShare(), sprite->opacity(),
                           r->color.A8());
        } else if (angle == 0 && flip == 0) {
            ClearIfPending(renderer);
            sprite->SetDrawMode(texture, r->color.A8(), &dst);
            SDL_RenderCopyF(renderer, texture, nullptr, &dst);
        } else {
            ClearIfPending(renderer);
            sprite->SetDrawMode(texture, r->color.A8(), angle == 0 ? &dst : nullptr);
            SDL_FPoint center{px * w, (1 - py) * h};
            // Our angles turn counter-clockwise, SDL's clockwise.
            SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -angle, &center,
                              static_cast<SDL_RendererFlip>(flip));
        }
        ++m_SpritesDrawn;
    }
}

void RenderSystem::ClearIfPending(SDL_Renderer* renderer) {
    if (!m_ClearPending) return;
    m_ClearPending = false;
    SDL_RenderClear(renderer);
}

void RenderSystem::DrawFrame() {
    SDL_Renderer* renderer = Window::renderer();
    if (!renderer) return;
    Camera* camera = Camera::main();
    Color bg = camera ? camera->backgroundColor : Color::Black();
    SDL_SetRenderDrawColor(renderer, bg.R8(), bg.G8(), bg.B8(), 255);
    // Cleared just before the first copy, unless that copy overwrites the whole target.
    m_ClearPending = true;
    DrawWorld();
    ClearIfPending(renderer);
    // A pass may remove itself while drawing.
    m_PassesDrawn = m_Passes;
    for (auto& [order, pass] : m_PassesDrawn) pass->Render(renderer);
}

void RenderSystem::OnRender() {
    Window::ProcessPendingEvents();
    // Checked after the events, since handling them may have closed the window.
    if (!Window::isOpen()) return;
    // Nobody sees a headless frame: draw only those a screenshot needs.
    if (Window::headless() && !ScreenCapture::DueThisFrame()) {
        // An unseen frame leaves framesDrawn(), spritesDrawn() and the draw order as the last
        // drawn frame set them.
        m_PassesDrawn = m_Passes;
        for (auto& [order, pass] : m_PassesDrawn) pass->RenderUnseen(Window::renderer());
        return;
    }
    DrawFrame();
    ++m_FramesDrawn;
    // Must come before the present: SDL does not promise that the back buffer keeps its contents
    // afterwards.
    ScreenCapture::WriteDue(*this);
    SDL_RenderPresent(Window::renderer());
}

SDL_Surface* RenderSystem::ReadPixels() const {
    SDL_Renderer* renderer = Window::renderer();
    if (!renderer) return nullptr;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool RenderSystem::SavePng(const std::filesystem::path& file) const {
    SDL_Surface* pixels = ReadPixels();
    if (!pixels) {
        Debug::LogError("screenshot " + file.string() + ": nothing to read (" + SDL_GetError() + ")");
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Screenshots are opaque pictures of the screen.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(pixels);
    if (!opaque) {
        Debug::LogError("screenshot " + file.string() + " could not be written: " + SDL_GetError());
        return false;
    }
    // A regular file (or a new one) is replaced whole: the picture goes to a temporary file beside it,
    // renamed over it once complete, so a failed write leaves the previous file as it was. Anything
    // else (a device such as /dev/full, a pipe) is written into as it is, and never removed.
    std::filesystem::path target = file;
    if (std::filesystem::is_symlink(target, ec)) target = std::filesystem::weakly_canonical(file, ec);
    const auto status = std::filesystem::status(target, ec);
    const bool replace = !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
    std::string temp;
    std::string error;
    errno = 0;
    std::FILE* out = nullptr;
    if (replace) {
        temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
        const int fd = ::mkstemp(temp.data());
        // mkstemp makes the file for its owner only; a screenshot is readable as other pictures are.
        if (fd >= 0) ::fchmod(fd, 0644);
        out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (fd >= 0 && !out) ::close(fd);
        if (fd < 0) temp.clear();
    } else {
        out = std::fopen(target.string().c_str(), "wb");
    }
    if (!out) {
        error = std::strerror(errno);
    } else {
        // Our own file, so that the flush and the close are checked too: a full disk shows up there.
        PngWriter::Write(opaque, out, error);
        errno = 0;
        if ((std::fflush(out) != 0 || std::ferror(out)) && error.empty())
            error = errno ? std::strerror(errno) : "write error";
        if (std::fclose(out) != 0 && error.empty()) error = std::strerror(errno);
    }
    if (!temp.empty()) {
        if (error.empty() && std::rename(temp.c_str(), target.string().c_str()) != 0)
            error = std::strerror(errno);
        if (!error.empty()) std::filesystem::remove(temp, ec);
    }
    SDL_FreeSurface(opaque);
    if (!error.empty()) Debug::LogError("screenshot " + file.string() + " could not be written: " + error);
    return error.empty();
}

}  // namespace pellora
