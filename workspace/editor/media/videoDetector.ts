// Which picture addresses are really videos: files the browser can play, or pages of
// the two video services that can be shown in an embedded frame.

export interface VideoSource {
  kind: 'video' | 'frame';
  src: string;
}

const PLAYABLE_SCHEME = /^(https?:|blob:|data:video\/)/i;
const PLAYABLE_FILE = /\.(mp4|webm|mov|m4v|ogv)(\?|#|$)/i;
const YOUTUBE =
  /^https?:\/\/(?:www\.|m\.)?(?:youtube\.com\/(?:watch\?(?:[^#]*?&)?v=|embed\/|shorts\/)|youtu\.be\/)([a-z0-9_-]{11})/i;
const VIMEO = /^https?:\/\/(?:www\.)?vimeo\.com\/(\d+)/i;

export const YOUTUBE_EMBED = 'https://www.youtube-nocookie.com/embed/';
export const VIMEO_PLAYER = 'https://player.vimeo.com/video/';

export function detectVideo(address: string): VideoSource | null {
  if (PLAYABLE_SCHEME.test(address) && PLAYABLE_FILE.test(address)) return { kind: 'video', src: address };
  const youtube = YOUTUBE.exec(address);
  if (youtube) return { kind: 'frame', src: YOUTUBE_EMBED + youtube[1] };
  const vimeo = VIMEO.exec(address);
  if (vimeo) return { kind: 'frame', src: VIMEO_PLAYER + vimeo[1] };
  return null;
}
