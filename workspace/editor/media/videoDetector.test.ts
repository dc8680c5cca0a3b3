import { describe, expect, it } from 'vitest';
import { detectVideo } from './videoDetector';

const YT = 'https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ';

describe('video detection', () => {
  it.each([
    ['https://cdn.example.org/clip.mp4', { kind: 'video', src: 'https://cdn.example.org/clip.mp4' }],
    ['HTTPS://cdn.example.org/CLIP.WEBM?t=3', { kind: 'video', src: 'HTTPS://cdn.example.org/CLIP.WEBM?t=3' }],
    ['http://x.org/a.mov#t=1', { kind: 'video', src: 'http://x.org/a.mov#t=1' }],
    ['blob:http://x.org/1234.m4v', { kind: 'video', src: 'blob:http://x.org/1234.m4v' }],
    ['data:video/ogg;name=a.ogv', { kind: 'video', src: 'data:video/ogg;name=a.ogv' }],
    ['cdn.example.org/clip.mp4', null],
    ['https://x.org/clip.mp4x', null],
    ['https://x.org/clip.mp4.png', null],
    ['https://youtu.be/dQw4w9WgXcQ', { kind: 'frame', src: YT }],
    ['https://www.youtube.com/watch?list=PL1&t=4&v=dQw4w9WgXcQ&x=1', { kind: 'frame', src: YT }],
    ['http://m.youtube.com/shorts/dQw4w9WgXcQextra', { kind: 'frame', src: YT }],
    ['https://youtube.com/embed/dQw4w9WgXcQ', { kind: 'frame', src: YT }],
    ['https://www.youtube.com/watch?v=short', null],
    ['https://www.youtube.com/channel/dQw4w9WgXcQ', null],
    ['https://vimeo.com/76979871', { kind: 'frame', src: 'https://player.vimeo.com/video/76979871' }],
    ['https://www.VIMEO.com/76979871/abc', { kind: 'frame', src: 'https://player.vimeo.com/video/76979871' }],
    ['https://vimeo.com/channels/staff', null],
    ['https://example.org/picture.jpg', null],
  ])('%s', (address, result) => {
    expect(detectVideo(address)).toEqual(result);
  });
});
