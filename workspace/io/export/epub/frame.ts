// The XHTML document every page of the e-book sits in.
import { direction, type ExportLanguage } from '../bookLanguage';
import { escapeXml } from '../xmlText';

export const XML_DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>';

export function xhtmlDocument(language: ExportLanguage, title: string, body: string): string {
  return (
    XML_DECLARATION +
    `<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops" lang="${language.tag}" xml:lang="${language.tag}" dir="${direction(language)}">` +
    `<head><meta charset="utf-8"/><title>${escapeXml(title)}</title><link rel="stylesheet" href="style.css"/></head>` +
    `<body>${body}</body></html>`
  );
}
