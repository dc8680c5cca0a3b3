// Shortcut hints in the platform's own words: the Command signs on Apple systems,
// "Ctrl+" and "Shift+" elsewhere, where Control is the key that works.

export interface Chord {
  shift?: boolean;
  /** The key after the modifiers, as printed on it ("B", "\\"). */
  key: string;
}

/** Whether the platform's shortcut modifier is Command. */
export function isApplePlatform(nav: { platform?: string; userAgent?: string } | undefined = globalThis.navigator): boolean {
  if (!nav) return false;
  return /Mac|iPhone|iPad|iPod/.test(nav.platform || '') || /Macintosh|iPhone|iPad/.test(nav.userAgent || '');
}

/** "⌘⇧L" on Apple systems, "Ctrl+Shift+L" elsewhere. */
export function chordText(chord: Chord, apple = isApplePlatform()): string {
  if (apple) return `⌘${chord.shift ? '⇧' : ''}${chord.key}`;
  return `Ctrl+${chord.shift ? 'Shift+' : ''}${chord.key}`;
}

/** A label with its shortcut in parentheses, the shortcut kept in a left-to-right island inside right-to-left text. */
export function withShortcut(label: string, chord: Chord, apple = isApplePlatform()): string {
  return `${label} \u2066(${chordText(chord, apple)})\u2069`;
}
