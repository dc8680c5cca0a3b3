// The fixed documents of the container: where the package document is, and the stylesheet.

export const CONTAINER_XML =
  '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">' +
  '<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>';

/**
 * The same for every book. A right-to-left book gets its direction from the `dir`
 * of its documents only: EPUB style sheets must not set `direction`, and a
 * checker refuses the book when they do.
 */
export const STYLE_SHEET =
  'body{font-family:serif;line-height:1.6}h1,h2,h3{line-height:1.25}blockquote{margin-left:1em;font-style:italic}';
