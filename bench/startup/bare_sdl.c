/* The reference for the start-up measurement: the least an SDL program does to show one frame.
 * With a FILE argument it also reads the frame back and writes it as PNG, as the game's
 * `--screenshot` does, so that a headless game (which draws only the frames a screenshot needs)
 * is compared with a program doing the same work around its frame. */
#include <SDL.h>
#include <SDL_image.h>

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960, 0);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 143, 211, 244, 255);
    SDL_RenderClear(renderer);
    if (argc > 1) {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 24, SDL_PIXELFORMAT_RGB24);
        if (!pixels || SDL_RenderReadPixels(renderer, NULL, SDL_PIXELFORMAT_RGB24, pixels->pixels, pixels->pitch) != 0)
            return 1;
        if (IMG_SavePNG(pixels, argv[1]) != 0) return 1;
        SDL_FreeSurface(pixels);
    }
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
