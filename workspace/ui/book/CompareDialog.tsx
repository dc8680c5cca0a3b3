// Both texts of a clash, paragraph by paragraph, with the three ways to settle it.
import { X } from 'lucide-react';
import { useMemo } from 'react';
import type { ClashChoice } from '../../model/conflictCopy';
import { screenTexts } from '../../i18n/translate';
import { translate } from '../../i18n/translate';
import { formatDayTime } from '../common/formats';
import { Modal } from '../common/Modal';
import { twoDevicesTexts } from '../i18n/screens/twoDevices';
import type { ClashSides } from './clashSides';
import { compareParagraphs } from './paragraphDiff';

export function CompareDialog({ lang, sides, onClose, onKeep }: { lang: string; sides: ClashSides; onClose(): void; onKeep(choice: ClashChoice): void }) {
  const texts = screenTexts(lang, twoDevicesTexts);
  const rows = useMemo(() => compareParagraphs(sides.mine, sides.theirs), [sides.mine, sides.theirs]);
  const where = [sides.otherDevice, sides.at !== undefined ? formatDayTime(lang, sides.at) : undefined].filter(Boolean).join(' · ');
  return (
    <Modal label={texts.compareTitle} className="compare-dialog" onClose={onClose}>
      <header className="modal-head">
        <h2>{texts.compareTitle}</h2>
        <button type="button" className="icon-button" aria-label={translate(lang, 'close')} title={translate(lang, 'close')} onClick={onClose}>
          <X size={18} aria-hidden />
        </button>
      </header>
      <div className="compare-heads" aria-hidden>
        <span>{texts.mine}</span>
        <span>
          {texts.theirs}
          {where && <small dir="auto"> ({where})</small>}
        </span>
      </div>
      <div className="compare-rows">
        {rows.map((row, n) =>
          row.kind === 'same' ? (
            <p key={n} className="compare-same" dir="auto">
              {row.text}
            </p>
          ) : (
            <div key={n} className="compare-changed">
              <div className="compare-side mine" aria-label={texts.mine}>
                {row.mine.length ? row.mine.map((p, i) => <p key={i} dir="auto">{p}</p>) : <p className="hint">—</p>}
              </div>
              <div className="compare-side theirs" aria-label={texts.theirs}>
                {row.theirs.length ? row.theirs.map((p, i) => <p key={i} dir="auto">{p}</p>) : <p className="hint">—</p>}
              </div>
            </div>
          ),
        )}
      </div>
      <div className="modal-actions">
        <button type="button" onClick={() => onKeep('both')}>
          {texts.keepBoth}
        </button>
        <button type="button" onClick={() => onKeep(sides.keepTheirs)}>
          {texts.keepTheirs}
        </button>
        <button type="button" className="primary" onClick={() => onKeep(sides.keepMine)}>
          {texts.keepMine}
        </button>
      </div>
    </Modal>
  );
}
