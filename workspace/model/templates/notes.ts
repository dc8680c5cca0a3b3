// The notes a template (or a sample work without one, under "sample:" and its id)
// adds beside the manuscript.
import type { Pair } from './catalogue';

export interface TemplateNote {
  name: Pair;
  text: Pair;
}

const note = (trName: string, enName: string, trText: string, enText: string): TemplateNote => ({
  name: [trName, enName],
  text: [trText, enText],
});

export const TEMPLATE_NOTES: Readonly<Record<string, readonly TemplateNote[]>> = {
  'roman-yedi-merhale': [
    note(
      'Yolcu',
      'The wayfarer',
      'Adı, yaşı, nerede yaşadığı. Derdi nedir, neyi kaybetmekten korkuyor? İlk bölümde onu tanıtan tek bir ayrıntı yaz.',
      'Name, age, where they live. What is their need, what do they fear losing? Write the one detail that introduces them in the first chapter.',
    ),
    note(
      'Dert',
      'The need',
      'Kitabı yürüten tek cümle. Yolcu en sonunda bu dertle ne yapıyor? Her merhalede derdin aldığı yeni biçimi buraya not et.',
      'The one sentence that drives the book. What does the wayfarer finally do with it? Note here the new shape the need takes at each stage.',
    ),
    note(
      'Karakterler',
      'Characters',
      'Kılavuz, yol arkadaşları ve yolcunun karşısına çıkanlar. Her biri için: ne istiyor, yolcuya ne veriyor, ondan ne alıyor, nasıl konuşuyor?',
      'The guide, the companions and those who stand in the way. For each: what they want, what they give and take from the wayfarer, how they speak.',
    ),
    note(
      'Mekânlar',
      'Places',
      'Ocak (başlangıç yeri), yol ve varılan yer. Her mekân için bir koku, bir ses, bir renk yaz; okur mekânı duyularıyla hatırlar.',
      'The hearth (where it begins), the road and the destination. For each, write a smell, a sound and a colour; readers remember places through the senses.',
    ),
    note(
      'Simgeler',
      'Symbols',
      'Yolculuk boyunca tekrar eden nesneler, imgeler ve anlamları: bir anahtar, bir yol, bir ocak ateşi. Yolcu hangi simgeyi yanında taşıyor, dönüşte o simge neye dönüşüyor?',
      'Objects and images that recur along the journey, and what they mean: a key, a road, a hearth fire. Which symbol does the wayfarer carry, and what has it become on the return?',
    ),
    note(
      'Zaman çizelgesi',
      'Timeline',
      'Olayların sırası, tarihleri ve kaç gün ya da yıl sürdüğü. Tutarlılık için her bölümden sonra güncelle.',
      'The order of events, their dates and how long each lasts. Update after every chapter to stay consistent.',
    ),
  ],
  'roman-uc-perde': [
    note(
      'Karakterler',
      'Characters',
      'Her karakter için: ne istiyor, neden istiyor, önünde ne var? Görünüşünden çok konuşma biçimini not et.',
      'For each character: what they want, why, and what stands in the way. Note how they speak more than how they look.',
    ),
    note(
      'Mekânlar',
      'Places',
      'Hikâyenin geçtiği yerler ve her birinde akılda kalacak bir ayrıntı.',
      'The places of the story and one memorable detail for each.',
    ),
  ],
  'ders-kitabi': [
    note(
      'Öğrenci',
      'The student',
      'Kitabı kim okuyacak? Yaşı, sınıfı, konu hakkında önceden ne bildiği. Her ünitede bu öğrenciyi düşünerek yaz.',
      'Who will read the book? Age, grade, what they already know. Write every unit with this student in mind.',
    ),
    note(
      'Müfredat',
      'Curriculum',
      'Kitabın karşıladığı program ve kazanımlar listesi. Hangi ünite hangi kazanımı karşılıyor, buraya işaretle.',
      'The programme and outcomes the book covers. Mark here which unit covers which outcome.',
    ),
    note(
      'Terimler',
      'Terms',
      'Sözlüğe girecek terimleri yazdıkça buraya ekle; tanımı tek cümle olsun.',
      'Add terms for the glossary here as you write; keep each definition to one sentence.',
    ),
    note(
      'Görseller',
      'Pictures',
      'Gereken resim, şema ve tabloların listesi: hangi sayfada, ne anlatacak, kaynağı ne?',
      'A list of the pictures, diagrams and tables needed: which page, what they show, where they come from.',
    ),
  ],
  rehber: [
    note(
      'Okur',
      'The reader',
      'Bu kitabı kim, hangi sorunla eline alıyor? Onun bir gününü tek paragrafta anlat.',
      'Who picks up this book, and with what problem? Describe one day of theirs in a paragraph.',
    ),
    note(
      'Örnekler ve hikâyeler',
      'Examples and stories',
      'Yöntemi canlandıracak gerçek örnekler, kısa hikâyeler ve alıntılar. Her birinin hangi bölüme gideceğini not et.',
      'Real examples, short stories and quotes that bring the method to life. Note which chapter each belongs to.',
    ),
    note(
      'Kaynaklar',
      'Sources',
      'Dayandığın kitaplar, araştırmalar ve görüştüğün kişiler. Künyeyi baştan tam yaz.',
      'The books, studies and people you rely on. Write the full reference from the start.',
    ),
  ],
  makale: [
    note(
      'Araştırma sorusu',
      'Research question',
      'Makalenin cevapladığı tek soru ve hipotez. Her bölümü yazarken bu soruya dönüp bak.',
      'The single question the article answers, and the hypothesis. Return to it while writing every section.',
    ),
    note(
      'Okuma notları',
      'Reading notes',
      'Okuduğun her kaynak için: künye, ana iddia, senin çalışmanla ilişkisi ve alıntılar (sayfa numarasıyla).',
      'For every source: reference, main claim, how it relates to your work, and quotes with page numbers.',
    ),
    note(
      'Veri ve yöntem',
      'Data and method',
      'Veri nereden geldi, nasıl toplandı, hangi araçlarla çözümlendi? Tekrarlanabilir olacak kadar ayrıntı.',
      'Where the data came from, how it was collected and analysed. Enough detail to be repeated.',
    ),
    note(
      'Dergi ve biçim',
      'Journal and format',
      'Hedef dergi, kelime sınırı, atıf biçimi ve teslim tarihi.',
      'Target journal, word limit, citation style and deadline.',
    ),
  ],
  'sample:bavul': [
    note(
      'Karakterler',
      'Characters',
      'Öyküdeki her karakter için: ne istiyor, neyi saklıyor, nasıl konuşuyor?',
      'For each character: what they want, what they hide, how they speak.',
    ),
    note(
      'Mekânlar',
      'Places',
      'Öykünün geçtiği yerler ve her birinde akılda kalan bir ayrıntı: bir koku, bir ses, bir eşya.',
      'The places of the story and one detail that stays in mind: a smell, a sound, an object.',
    ),
    note(
      'Simgeler',
      'Symbols',
      'Öyküde tekrar eden nesneler ve anlamları. Bavul neyi taşıyor?',
      'Objects that recur in the story and what they carry. What does the suitcase hold?',
    ),
  ],
  'sample:mercedes': [
    note(
      'Karakterler',
      'Characters',
      'Öyküdeki her karakter için: hayali ne, ona ulaşmak için neyi feda ediyor?',
      'For each character: what is their dream, and what do they give up to reach it?',
    ),
    note(
      'Mekânlar',
      'Places',
      'Mahalle, iş yeri, yol. Her mekânın karaktere ne hissettirdiğini yaz.',
      'The neighbourhood, the workplace, the road. Write what each place makes the character feel.',
    ),
    note(
      'Zaman çizelgesi',
      'Timeline',
      'Çocukluktan bugüne olayların sırası ve aradan geçen yıllar.',
      'The order of events from childhood to today and the years between them.',
    ),
  ],
  novella: [
    note(
      'Karakterler',
      'Characters',
      'Kısa anlatıda az karakter: her birinin hikâyedeki tek görevi ne?',
      "Few characters in short fiction: what is each one's single job in the story?",
    ),
  ],
};

export function notesFor(key: string): readonly TemplateNote[] | undefined {
  return Object.prototype.hasOwnProperty.call(TEMPLATE_NOTES, key) ? TEMPLATE_NOTES[key] : undefined;
}
