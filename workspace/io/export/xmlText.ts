// Text for XML documents: the four characters that matter escaped, and characters
// that XML 1.0 cannot hold at all (control characters, lone surrogates) left out,
// since one of them is enough for a reader to refuse the whole file.

const NOT_XML = /[^\t\n\r\u0020-\ud7ff\ue000-\ufffd\u{10000}-\u{10ffff}]/gu;

export function xmlChars(text: string): string {
  return text.replace(NOT_XML, '');
}

/** Apostrophes stay as they are: every attribute is written in double quotation marks. */
export function escapeXml(text: string): string {
  return xmlChars(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}
