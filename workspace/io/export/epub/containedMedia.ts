// What an e-book may point to outside itself. Readers fetch only audio and video
// from the web, and only when the package lists them, so pictures on the web
// become links to their address, and a video on the web keeps its player, is
// listed, and holds a link for readers without one. Addresses that reach nothing
// outside the writer's own browser (blob:, a bare file name) are left as text.

export interface RemoteResource {
  href: string;
  type: string;
}

export interface ChapterNeeds {
  /** Manifest properties of the document: formulas and drawings written as raw SVG. */
  properties: ('mathml' | 'svg')[];
  remote: RemoteResource[];
}

const MEDIA_TYPES: Record<string, string> = {
  mp4: 'video/mp4',
  m4v: 'video/mp4',
  mov: 'video/quicktime',
  webm: 'video/webm',
  ogv: 'video/ogg',
  mp3: 'audio/mpeg',
  m4a: 'audio/mp4',
  oga: 'audio/ogg',
  ogg: 'audio/ogg',
};

const WEB = /^https?:\/\//i;
const INSIDE = /^data:/i;

function mediaType(address: string): string | undefined {
  const extension = /\.([a-z0-9]+)(?:[?#]|$)/i.exec(address)?.[1]?.toLowerCase();
  return extension ? MEDIA_TYPES[extension] : undefined;
}

function link(doc: Document, address: string, text: string): HTMLAnchorElement {
  const a = doc.createElement('a');
  a.href = address;
  a.textContent = text || address;
  return a;
}

function replacePicture(img: HTMLImageElement): void {
  const address = img.getAttribute('src') ?? '';
  if (INSIDE.test(address)) return;
  const alt = img.getAttribute('alt') ?? '';
  const doc = img.ownerDocument;
  img.replaceWith(WEB.test(address) ? link(doc, address, alt) : doc.createTextNode(alt || address));
}

/** Returns the web address a kept player plays, if any. */
function adjustPlayer(player: HTMLMediaElement): RemoteResource[] {
  const doc = player.ownerDocument;
  const sources = [player, ...Array.from(player.querySelectorAll('source'))]
    .map((el) => el.getAttribute('src'))
    .filter((src): src is string => !!src);
  if (sources.length > 0 && sources.every((src) => INSIDE.test(src))) return [];
  const remote = sources.filter((src) => WEB.test(src)).map((href) => ({ href, type: mediaType(href) }));
  const first = sources[0] ?? '';
  if (remote.length === 0 || remote.length !== sources.length || remote.some((r) => !r.type)) {
    player.replaceWith(WEB.test(first) ? link(doc, first, '') : doc.createTextNode(first));
    return [];
  }
  player.append(link(doc, first, ''));
  return remote as RemoteResource[];
}

const SVG = 'http://www.w3.org/2000/svg';
const XLINK = 'http://www.w3.org/1999/xlink';

/** A drawing points only inside itself or into data it carries; a link within it is only followed, never fetched. */
function containDrawing(element: Element): void {
  if (element.localName === 'a') return;
  for (const attribute of Array.from(element.attributes)) {
    const named = attribute.localName === 'href' && (attribute.namespaceURI === null || attribute.namespaceURI === XLINK);
    if (named && !/^\s*(#|data:)/i.test(attribute.value)) element.removeAttributeNode(attribute);
  }
}

/** Adjusts the chapter's body in place and says what its manifest entry needs. */
export function containMedia(body: HTMLElement): ChapterNeeds {
  for (const img of Array.from(body.querySelectorAll('img'))) replacePicture(img);
  for (const svg of Array.from(body.getElementsByTagNameNS(SVG, 'svg'))) {
    for (const element of [svg, ...Array.from(svg.getElementsByTagName('*'))]) containDrawing(element);
  }
  const remote = Array.from(body.querySelectorAll<HTMLMediaElement>('video, audio')).flatMap(adjustPlayer);
  const holds = (ns: string, name: string) => body.getElementsByTagNameNS(ns, name).length > 0;
  const properties: ChapterNeeds['properties'] = [];
  if (holds('http://www.w3.org/1998/Math/MathML', 'math')) properties.push('mathml');
  if (holds(SVG, 'svg')) properties.push('svg');
  return { properties, remote };
}
